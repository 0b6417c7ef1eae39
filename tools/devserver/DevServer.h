// The local stand-in of the maker's three servers (main API, fallback notice
// server, shop server) on one port of 127.0.0.1. Replies come from JSON
// fixtures through a route table; the few paths that must remember something
// (accounts, tickets, bindings, red points, orders) have small handlers over
// in-memory state, so the app can be used by hand end to end.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <mutex>
#include <shared_mutex>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

class WorldJournal;
namespace Pictures {
class Book;
}

struct DevRequest
{
    struct File
    {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };

    QByteArray method;
    QString path;                  // decoded, without the query
    QMap<QString, QString> params; // query items, then the form body
    QString ticket;                // the "Authorization" header
    QList<File> files;             // multipart parts
    int userId = 0;                // the ticket's owner, on ticket routes

    bool has(const QString &key) const { return params.contains(key); }
    QString value(const QString &key) const { return params.value(key); }
    const File *file(const QString &name) const;
};

struct DevReply
{
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;

    static DevReply json(const QJsonObject &object, int status = 200);
    // {"Result": true, "Content": content}
    static DevReply ok(const QJsonValue &content = QJsonObject());
    // {"Result": false, "Content": {"ErrorMessage": message, "ErrorType": type}}
    static DevReply refuse(const QString &message, int errorType = 0, int status = 200);
};

class DevServer
{
public:
    // The user state of an account that has just joined (registered in the
    // run, or a demo account shown as new).
    static constexpr char kNewUserState[] = "Mobile_ReadUserInfo_NewUser.json";

    // pictures: the fixtures' sample pictures (none: null).
    DevServer(const QString &fixturesDir, std::shared_ptr<const Pictures::Book> pictures);
    ~DevServer();

    DevServer(const DevServer &) = delete;
    DevServer &operator=(const DevServer &) = delete;

    // Reads the accounts and checks that every fixture of the route table
    // exists and parses, so a broken fixture stops the start, not a request.
    bool prepare(QString *error);

    // Binds 127.0.0.1 at the port (0: any free port); the bound port or -1.
    int bind(int port);
    // Serves until stop(); false when the server could not run.
    bool run();
    void stop();

    QString baseUrl() const; // "http://127.0.0.1:PORT"

    // The public half of the demo merchant's key (DemoPayment), which the
    // stand-in payment route checks order signatures with.
    void setPaymentPublicKey(const QByteArray &pem);

    // One request through the route table, without sockets.
    DevReply handle(DevRequest request);

    // Keeps the world of the run in the file at `path` (without: memory
    // only), from the fixtures' world when `fresh`. A file that cannot be
    // read is set aside; false with *error when the file cannot be kept.
    bool openWorld(const QString &path, bool fresh, QString *error);
    // Replays the changes the file holds, before serving; one log line for
    // each that no longer applies.
    void replayWorld();

private:
    // One line per method and path. A route names the fixture file it
    // answers from (under fixtures/, fixed in the code, never taken from the
    // request) and/or a handler; a route without a handler sends its fixture
    // as it is. Ticket routes answer "ErrorType" 1 unless "Authorization"
    // holds a known ticket.
    struct Route
    {
        using Handler = DevReply (DevServer::*)(const DevRequest &, const QJsonObject &);
        enum Access { Open, Ticket };

        const char *method;
        const char *path;
        const char *fixture;
        Handler handler;
        Access access;
    };

    // The whole table, and each subsystem's part (routes/*Routes.cpp).
    static const QList<Route> &routes();
    static QList<Route> launchRoutes();
    static QList<Route> accountRoutes();
    static QList<Route> planRoutes();
    static QList<Route> planTodayRoutes();
    static QList<Route> planMethodRoutes();
    static QList<Route> shopRoutes();
    static QList<Route> bodyRoutes();
    static QList<Route> diaryRoutes();
    static QList<Route> discoverRoutes();
    static QList<Route> messageRoutes();
    static QList<Route> circleRoutes();
    static QList<Route> forumRoutes();

    // The local time as the server writes it, "yyyy-MM-ddTHH:mm:ss".
    static QString now();

    struct Social
    {
        int id = 0;
        QString usId;
        QString platformName;
        QString datetime;
    };

    struct Account
    {
        int id = 0;
        QString username;
        QString password; // PasswordSeal::seal of it; empty: none
        QString email;
        QString ticket;
        QString stateFixture;  // the user-state fixture this account is served from
        QString planFixtures;  // folder under fixtures/ whose files replace the shared ones for this account
        QString weightFixture; // her weight history before the run (fixtures/, "Weights" in accounts.json)
        QString joinDatetime;
        QString sex, birthday, area1, area2;
        double height = 0;
        double weight = 0;
        QString face, sFace;
        QList<Social> socials;
        QStringList clearedRedPoints;
        QMap<int, QString> planSummaries; // plans closed with a summary in this run, by plan id
        QSet<int> deletedPlans;           // plans deleted in this run
        // The plan world of this run (routes/PlanRoutes.cpp): a plan started
        // (in the user state's form; empty: none), each task's switch and
        // reminder as saved ("SelectedTask", "Clock"), and the day results.
        QJsonObject startedPlan;
        double planStartWeight = 0; // her weight when she started it (0: the fixture's)
        QMap<int, QJsonObject> taskChanges;
        QMap<QString, QMap<int, int>> ranks; // "yyyy-MM-dd" -> task id -> result 1..3
        QMap<int, bool> goodsReady;          // good id -> ticked, as changed in this run
        // The body records of this run (routes/BodyRoutes.cpp), by "yyyy-MM-dd".
        QMap<QString, double> weights;
        QMap<QString, QJsonObject> girths;
    };

    // ---- One source of each user's figures (UserFigures.cpp) ----
    // Weight, height, what she lost since she joined, BMI and level, as
    // every route that shows them prints them.
    struct UserFigures
    {
        double weight = 0;
        double height = 0;
        double loss = 0;
        double bmi = 0;
        int level = 1;
    };
    static double bmiOf(double weight, double height);
    // Her weights by day ("yyyy-MM-dd"): her fixture history, then this
    // run's records over it. No lock needed (the account is a copy).
    QMap<QString, double> weightHistory(const Account &a) const;
    // An account's figures: her profile and state fixture, her weight history.
    UserFigures accountFigures(const Account &a) const;
    // What she lost over a plan from `start` to `end` (today while it runs),
    // by her weight history alone: none when it holds no weight for the plan.
    double planLoss(const Account &a, const QString &start, const QString &end) const;
    // What she lost since she started the plan of this run.
    double startedPlanLoss(const Account &a) const;
    // The day she joined: the account's own date (a registration), else her
    // state fixture's "JoinDatetime"; an invalid date when neither says.
    QDate joinDate(const Account &a) const;
    // The user's next task by its reminder time: today's next one without a
    // result, else tomorrow's first ({"Hour", "Minute", "Title", "Image"}),
    // or null. Callers do not hold mutex_.
    QJsonValue nextTask(int userId);
    // The catalogue tasks that are on her plan's day (switched on).
    QSet<int> planTaskIds(int userId);
    // The catalogue's tasks, the same for everyone (own tasks are the book's).
    static QJsonArray catalogueTasks(const QJsonObject &taskFixture);

    // Route handlers: the request and the route's fixture (empty when none).
    DevReply readUserInfo(const DevRequest &r, const QJsonObject &fixture);
    DevReply updateUserInfo(const DevRequest &r, const QJsonObject &fixture);
    DevReply redPointNotice(const DevRequest &r, const QJsonObject &fixture);
    DevReply login(const DevRequest &r, const QJsonObject &fixture);
    DevReply checkUsernameAndEmail(const DevRequest &r, const QJsonObject &fixture);
    DevReply registerAccount(const DevRequest &r, const QJsonObject &fixture);
    DevReply findPassword(const DevRequest &r, const QJsonObject &fixture);
    DevReply readAccount(const DevRequest &r, const QJsonObject &fixture);
    DevReply bindSocial(const DevRequest &r, const QJsonObject &fixture);
    DevReply unbindSocial(const DevRequest &r, const QJsonObject &fixture);
    DevReply modifyPassword(const DevRequest &r, const QJsonObject &fixture);
    DevReply uploadFace(const DevRequest &r, const QJsonObject &fixture);
    DevReply createOrder(const DevRequest &r, const QJsonObject &fixture);
    DevReply checkOrder(const DevRequest &r, const QJsonObject &fixture);
    DevReply paymentNotice(const DevRequest &r, const QJsonObject &fixture);
    // Whether the base64 signature of type "RSA" is the run's demo key's
    // signature of the message: the one check of a signed order and of a
    // payment notice. Callers hold mutex_.
    bool signedWithRunKey(const QString &signType, const QByteArray &message, const QByteArray &signature) const;
    // The stand-in payment service: checks a signed order and records the
    // payment sheet's choice ("pay", "cancel", "fail") as the real service's
    // notice would, answering the result the payment app hands back.
    DevReply standInPayment(const DevRequest &r, const QJsonObject &fixture);
    DevReply otherAppList(const DevRequest &r, const QJsonObject &fixture);
    DevReply dorvik(const DevRequest &r, const QJsonObject &fixture);
    DevReply planList(const DevRequest &r, const QJsonObject &fixture);
    DevReply planDayCounts(const DevRequest &r);
    DevReply planDayRead(const DevRequest &r);
    // Her day's tasks on `day` (dayTasks of her own fixture).
    QJsonObject dayTasksOn(int userId, const QDate &day);
    DevReply planDelete(const DevRequest &r, const QJsonObject &fixture);
    DevReply planSummary(const DevRequest &r, const QJsonObject &fixture);
    DevReply planComplete(const DevRequest &r, const QJsonObject &fixture);
    DevReply taskPreview(const DevRequest &r, const QJsonObject &fixture);
    // Her plans as the history lists them, newest first: the plan started in
    // this run, then her rows of Mobile_UserFitnessWay.json; deleted ones
    // left out, summaries and losses of this run laid over.
    QList<QJsonObject> userPlans(const Account &a) const;
    // A plan closed by its summary or deleted in this run.
    static bool planClosed(const Account &a, int planId);
    // One day of one of her plans ("UserFitnessWay" of a history row), the
    // plan's one record that its day rows, its day pages and its end summary
    // all read: a past day with her results of the run, else (a plan of the
    // fixtures) results made up from the account, the plan and the day;
    // today and the days to come her day. Callers do not hold mutex_.
    QJsonObject planDay(const Account &a, const QJsonObject &plan, const QDate &day);
    // The days of every plan (Mobile_TaskPreview.json "DayTasks"): the
    // catalogue tasks each day adds, so a plan's day n holds those of days
    // 1 to n. `withIdsAndImages` gives the task preview's form, else the
    // method's "PreviewTasks".
    QJsonArray planSchedule(bool withIdsAndImages) const;
    QList<int> scheduledTasks(int day) const;
    DevReply taskRead(const DevRequest &r, const QJsonObject &fixture);
    DevReply taskChange(const DevRequest &r, const QJsonObject &fixture);
    DevReply homeRead(const DevRequest &r, const QJsonObject &fixture);
    // The plan day (routes/PlanTodayRoutes.cpp): a day's tasks, a task's result, a good's tick.
    DevReply todayTaskRead(const DevRequest &r, const QJsonObject &fixture);
    DevReply todayTaskRank(const DevRequest &r, const QJsonObject &fixture);
    DevReply goodsReadyRead(const DevRequest &r, const QJsonObject &fixture);
    DevReply goodsReadyChange(const DevRequest &r, const QJsonObject &fixture);
    // The method catalogue, the start of a plan and the user's own tasks
    // (routes/PlanMethodRoutes.cpp).
    DevReply methodRead(const DevRequest &r, const QJsonObject &fixture);
    // A method of the catalogue by its id (its title, picture, days), or
    // empty: every plan of it shows its title and picture.
    QJsonObject methodOf(int methodId) const;
    DevReply planStart(const DevRequest &r, const QJsonObject &fixture);
    DevReply taskReadWithOwn(const DevRequest &r, const QJsonObject &fixture);
    DevReply ownTaskWrite(const DevRequest &r, const QJsonObject &fixture);
    DevReply ownTaskDelete(const DevRequest &r, const QJsonObject &fixture);
    // Keeps a reminder saved on one of her own tasks with the task; false
    // when it is no own task of hers. Callers hold mutex_.
    bool saveOwnTaskClock(int userId, int taskId, const QJsonObject &clock);
    // The user's own tasks (the fixtures' and this run's) in the catalogue's form.
    QJsonArray ownTaskList(int userId);
    // The id of the category of own tasks (0 when the fixture names none).
    int ownTaskCategory() const;
    // The plan world (routes/PlanRoutes.cpp); callers do not hold mutex_.
    // A task with this run's switch and her reminder (taskClocks(), worked
    // out when not given). A catalogue task is switched on when it is among
    // `planTasks` (her plan's day's, worked out when not given).
    QJsonObject withTaskChanges(int userId, QJsonObject task, const QSet<int> *planTasks = nullptr,
                                const QHash<int, QJsonValue> *clocks = nullptr);
    // Her one reminder of each task, by task id (null: none), which the
    // catalogue, a task's read, every day's list and the user state's
    // reminders all show: one saved in this run (an own task's with it),
    // else the one her plan of the fixtures has (her day fixture's), else
    // the method's (the catalogue's).
    QHash<int, QJsonValue> taskClocks(int userId);
    // The user state's plan and reminders: the plan started in this run in
    // place of the fixture's; the reminders of the tasks on her list today.
    void applyPlanWorld(int userId, QJsonObject &stateContent);
    // The day's three task groups with this run's switches, reminders,
    // results and own tasks.
    QJsonObject dayTasks(int userId, const QString &date, const QJsonObject &fixtureContent);
    // Whether the user has a plan running now.
    bool hasRunningPlan(int userId);
    DevReply weightList(const DevRequest &r, const QJsonObject &fixture);
    DevReply weiduList(const DevRequest &r, const QJsonObject &fixture);
    DevReply bodyParamDay(const DevRequest &r, const QJsonObject &fixture);
    DevReply bodyParamWrite(const DevRequest &r, const QJsonObject &fixture);
    DevReply weightRank(const DevRequest &r, const QJsonObject &fixture);
    // Her friends: the people she follows who follow her back, in the follow
    // graph of the run (routes/CircleRoutes.cpp); callers hold mutex_.
    QList<int> mutualFollows(int userId);
    // Her girths by day ("yyyy-MM-dd"): the demo user's fixture history,
    // then this run's records over it. No lock needed (the account is a copy).
    QMap<QString, QJsonObject> girthHistory(const Account &a) const;
    // A ranking row with the person's own weights (`weight`: her weight,
    // for a person who is not an account); callers do not hold mutex_.
    QJsonObject rankRow(QJsonObject row, double weight);
    // Page "page" of her weight or girth history, newest first.
    DevReply bodyHistory(const DevRequest &r, bool weights);
    DevReply bodyChart(const DevRequest &r, const QJsonObject &fixture);
    // Why the diary fixture cannot be served (a food entry of no meal), or
    // the empty text; checked at start.
    static QString diaryFixtureProblem(const QJsonObject &fixture);
    DevReply diaryDay(const DevRequest &r, const QJsonObject &fixture);
    DevReply diaryFoodEntry(const DevRequest &r, const QJsonObject &fixture);
    DevReply diarySportEntry(const DevRequest &r, const QJsonObject &fixture);
    DevReply diaryFood(const DevRequest &r, const QJsonObject &fixture);
    DevReply diaryFoodFav(const DevRequest &r, const QJsonObject &fixture);
    DevReply diaryCategories(const DevRequest &r, const QJsonObject &fixture);
    DevReply diarySports(const DevRequest &r, const QJsonObject &fixture);
    DevReply diaryChart(const DevRequest &r, const QJsonObject &fixture);
    DevReply privateMessageRead(const DevRequest &r, const QJsonObject &fixture);
    DevReply privateMessageSend(const DevRequest &r, const QJsonObject &fixture);
    DevReply atMeList(const DevRequest &r, const QJsonObject &fixture);
    DevReply atMeReply(const DevRequest &r, const QJsonObject &fixture);
    DevReply likeList(const DevRequest &r, const QJsonObject &fixture);
    DevReply systemMessages(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsSubjectRead(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsSubjectAdd(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsSubjectDelete(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsPostAdd(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsPostDelete(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsReviewRead(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsReviewAdd(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsReviewDelete(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsFav(const DevRequest &r, const QJsonObject &fixture);
    DevReply bbsBoards(const DevRequest &r, const QJsonObject &fixture);
    // Keeps the request's "file" parts as pictures of this run, served at
    // the returned paths ("/images/upload/<kind>-<belongId>-<n>.jpg" or .png);
    // the forum's and the circles' posts both. Callers hold mutex_.
    QStringList keepUploadedPhotos(const DevRequest &r, const QString &kind, int belongId);
    // Keeps `data` on disk as the picture at `path` (its suffix the file's);
    // false when the disk would not take it. Callers hold mutex_.
    bool keepPhoto(const QString &path, const QByteArray &data);
    // The user's "NoticeCount" with what this run's reading and sending changed.
    QJsonObject messageNoticeCount(int userId, QJsonObject counts);
    DevReply circlePosts(const DevRequest &r, const QJsonObject &fixture);
    DevReply circleFavourites(const DevRequest &r, const QJsonObject &fixture);
    DevReply circleLikes(const DevRequest &r, const QJsonObject &fixture);
    DevReply circleTopics(const DevRequest &r, const QJsonObject &fixture);
    DevReply circleReviews(const DevRequest &r, const QJsonObject &fixture);
    DevReply circleFollow(const DevRequest &r, const QJsonObject &fixture);
    DevReply circleFans(const DevRequest &r, const QJsonObject &fixture);
    DevReply circlePublish(const DevRequest &r, const QJsonObject &fixture);
    DevReply circleFindFriends(const DevRequest &r, const QJsonObject &fixture);
    DevReply circleReport(const DevRequest &r, const QJsonObject &fixture);
    // A mention or like notice about a circle post ({"Id", "Content",
    // "UserId", "Datetime"}); callers hold mutex_.
    QJsonObject circleNotice(const QJsonObject &post, int actor, const QString &text, int type);
    // A user's space record (the user-state path with "userId" or "username").
    DevReply circleSpace(const DevRequest &r);
    // The user state's counters: posts and likes moved by this run's, follows
    // and fans the follow graph's.
    QJsonObject circleCountsMoved(int userId, QJsonObject dataCount);
    // The user state of an account with this run's changes laid over its
    // fixture (readUserInfo's content); callers do not hold mutex_.
    QJsonObject userStateContent(int userId, QString *error);

    void serve(const httplib::Request &req, httplib::Response &res);
    // A live request: handled at its own time, kept in the world's file when
    // it changed the world.
    DevReply answer(DevRequest request);
    DevReply picture(const QString &path) const;
    // Where uploaded photos are kept (UploadedPhotos.cpp): the folder beside
    // a world's file; the photos' folder in use, made on first use when the
    // world lives in memory; a photo written there under a name of its own
    // ("" when it cannot be), and read back.
    static QString photoFolderOf(const QString &worldPath);
    bool usePhotoFolder(const QString &folder, bool fresh, QString *error);
    QString photoFolder() const;
    QString storePhoto(const QByteArray &data, const QString &suffix) const;
    std::optional<QByteArray> readPhoto(const QString &name) const;

    // A fixture's text with {{BASE}} and {{DAY+N}} filled in.
    QByteArray fixtureText(const QString &name, QString *error) const;
    QJsonObject fixture(const QString &name, QString *error) const;
    // The account's own copy of a fixture when its plan folder has one, else
    // the shared fixture.
    QJsonObject userFixture(int userId, const QString &name, QString *error);
    // Why an account's plan folder cannot be served, or the empty text.
    QString planFolderProblem(const QString &folder) const;
    bool loadAccounts(QString *error);

    // The people of the community (People.cpp): people.json, read at start.
    using PeopleById = QHash<int, QJsonObject>;
    bool loadPeople(QString *error);
    // Callers hold mutex_.
    // A person as every route shows her: {"Id", "Username", "Sex", "Face",
    // "SFace"} (whole addresses): an account's uploaded avatar, else her
    // picture in people.json, else the default one.
    QJsonObject person(int id);
    // Every person of people.json and every account, so the circles, the
    // forum and the messages know registered users and a new avatar; worked
    // out when asked, so a read keeps nothing.
    QList<QJsonObject> people();
    PeopleById peopleById();
    // The value with every "UserBase" (by its "Id", else its holder's
    // "UserId") filled in as person() shows her.
    QJsonValue withPeople(const QJsonValue &value);
    // A notice for an account (a like of her post, a mention): it goes first
    // in her likes or mentions list and counts in her user state.
    void addNotice(int owner, bool like, QJsonObject notice, const QString &counter);
    // One more on a counter of an account's user state ("NewFans" ...), or
    // none when she has read what it counts; other people have no counters.
    void countNotice(int owner, const QString &counter, bool read = false);
    // The mentions ("@name") of accounts in a text, the author left out.
    QList<int> mentionedAccounts(const QString &text, int author);
    Account *accountById(int id);
    Account *accountByTicket(const QString &ticket);
    Account *accountByName(const QString &username);
    Account *accountByEmail(const QString &email);
    Account *accountBySocial(const QString &usId, const QString &platformName);
    QString newTicket() const;
    // The first reason a sign-up entry is refused, or the empty text.
    QString signUpProblem(const DevRequest &r, bool social);

    QString fixturesDir_;
    // When the world began: the fixtures' {{START-N}} times and the circle's
    // seeded posts count back from it, so they stay put all run, and at
    // every restart on a world kept in a file (its first start, which the
    // file keeps). Set before any request is served.
    QDateTime worldStart_ = QDateTime::currentDateTime();
    std::unique_ptr<httplib::Server> http_;
    // The world's file (none: memory only). With one, journalMutex_ lets
    // one change at a time through (so the file's order is the order they
    // took effect in) and no read beside it (so none sees a change the file
    // then fails to keep, which is undone).
    std::unique_ptr<WorldJournal> journal_;
    std::shared_mutex journalMutex_;
    QStringList worldNotes_; // said when the replay starts
    int port_ = 0;

    // The whole world of the run, copied before a change that must be kept
    // and put back when the world's file cannot keep it. The books are
    // copied whole (their containers share their data until written).
    struct WorldCopy;
    std::unique_ptr<WorldCopy> copyWorld();
    void restoreWorld(WorldCopy &&copy);
    // A copy of each book, made where the book is known (its routes' file).
    struct DiaryBook;
    struct MessageBook;
    struct CircleBook;
    struct ForumBook;
    struct OwnTaskBook;
    static std::shared_ptr<DiaryBook> copyOf(const std::shared_ptr<DiaryBook> &book);
    static std::shared_ptr<MessageBook> copyOf(const std::shared_ptr<MessageBook> &book);
    static std::shared_ptr<CircleBook> copyOf(const std::shared_ptr<CircleBook> &book);
    static std::shared_ptr<ForumBook> copyOf(const std::shared_ptr<ForumBook> &book);
    static std::shared_ptr<OwnTaskBook> copyOf(const std::shared_ptr<OwnTaskBook> &book);

    // The uploaded photos' folder: not the world, only where its photos lie.
    mutable std::mutex photoMutex_;
    mutable QString photoFolder_;
    mutable std::unique_ptr<QTemporaryDir> photoScratch_;

    // Guards everything below. Every member below but the payment key is
    // the world, which copyWorld() takes whole: a new one goes there too.
    mutable std::mutex mutex_;
    std::shared_ptr<const Pictures::Book> samplePictures_;
    QHash<QString, QString> pictures_; // uploaded in the world: path -> file in photoFolder()
    QList<Account> accounts_;
    QHash<int, QJsonObject> people_; // people.json by id
    int nextAccountId_ = 20001;
    int nextSocialId_ = 900;
    int faceSerial_ = 0;
    QJsonArray orders_; // orders made in this run
    QByteArray paymentPublicKey_;
    // The diary's entries and favourites of this run (routes/DiaryRoutes.cpp).
    std::shared_ptr<DiaryBook> diary_;
    // The diary kept for the run (the caller holds mutex_); it knows which
    // users start with an empty one.
    DiaryBook &diaryBook(int user);
    // Her weight (a sport's burn) and basal rate (the day's budget) as her
    // user state shows them; the caller holds mutex_.
    struct BodyFigures
    {
        double weight = 0;
        int bmr = 0;
    };
    BodyFigures bodyFigures(int user, const QJsonObject &diaryFixture);
    QJsonObject diaryDayContent(int user, const QString &date, const QJsonObject &fx, const BodyFigures &body);
    int orderSerial_ = 0;
    int nextPlanId_ = 6001; // plans started in this run
    // The conversations, answers and counters of this run (routes/MessageRoutes.cpp).
    std::shared_ptr<MessageBook> messages_;
    MessageBook &messageBook(const QJsonObject &fx); // callers hold mutex_
    // The circles' posts, likes, favourites and subscriptions of this run
    // (routes/CircleRoutes.cpp), seeded from `fx` (or its fixture) on first
    // use; callers hold mutex_.
    std::shared_ptr<CircleBook> circle_;
    CircleBook &circleBook(const QJsonObject &fx);
    CircleBook &circleBook();
    // Everyone the circles can show, by id, with her name, avatar and figures
    // as they are now (an account's her own): worked out for the request,
    // never kept; callers hold mutex_.
    PeopleById circlePeople(const CircleBook &book);
    // A person's figures among `people` (routes/CircleRoutes.cpp).
    static UserFigures personFigures(const PeopleById &people, int userId);
    // How many posts of hers the circles hold.
    static int postCount(const CircleBook &book, int userId);
    // A record naming its "UserId" with that person's level and body
    // figures ("DataCount", "NewBodyParam").
    static QJsonObject withPersonFigures(QJsonObject item, const PeopleById &people);
    // The threads, favourites and subscriptions of this run (routes/ForumRoutes.cpp).
    std::shared_ptr<ForumBook> forum_;
    ForumBook &forumBook(const QJsonObject &fx); // callers hold mutex_
    // The own tasks, the fixtures' first, then those made in this run
    // (routes/PlanMethodRoutes.cpp); callers hold mutex_.
    std::shared_ptr<OwnTaskBook> ownTasks_;
    OwnTaskBook &ownTaskBook();
};
