/*
 * Builds the HTML fragments that make a fuzzed page misbehave: loops that never yield, dialogs,
 * windows, reloads, huge canvases, floods of calls, memory that keeps growing. kinds() draws which
 * sorts a page gets, and script() turns one sort into markup by handing the generator on to that
 * sort's function. The choices come from the generator passed in, so a draw added, dropped or
 * moved shifts what the later ones yield. Values go into JavaScript templates through
 * QString::arg(), several in one call where text already filled in could hold a % that a second
 * call would read as a place. Several of the greedier sorts go through placed(), which picks the
 * moment in the load when their code runs.
 */
#include "PageScripts.h"

#include "FuzzRandom.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace pagefuzz {

namespace {

// The code must not hold a closing script tag, even inside a JavaScript string: the HTML parser
// ends the element at the first one it meets, whatever the script's own quoting says.
QString scripted(const QString &code)
{
    return QStringLiteral("<script>") + code + QStringLiteral("</script>");
}

// Where a script may add what it makes: the body once there is one.
const QString kRoot = QStringLiteral("(document.body||document.documentElement)");

// The variants differ in what they block. A loop run as the page is parsed keeps the parser from
// going on, one started by onload begins at the load event, and one behind a timer may let the
// load finish first. A loop that never returns also keeps the page's later timers and events from
// running.
QString endless(QRandomGenerator &rng)
{
    switch (rng.bounded(12)) {
    case 0:
        return scripted("while(true){}");
    case 1:
        return scripted("for(;;){document.title=Math.random()}");
    case 2:
        return scripted("onload=function(){while(true){}}");
    case 3:
        return scripted(QStringLiteral("setTimeout(function(){for(;;){}},%1)").arg(between(rng, 0, 1500)));
    case 4:
        return scripted("while(true){alert('页')}");
    case 5:
        // prompt() is reached when confirm() gives false, since || stops at a true answer.
        // Refusing the first dialog therefore brings a second before the loop goes round.
        return scripted("while(true){confirm('确定？')||prompt('名字','x')}");
    case 6:
        return scripted("while(true){console.log('页',Math.random())}");
    case 7:
        // replaceState() changes the address and state of the current history entry, so the
        // address changes without end while the history grows no longer.
        return scripted("for(var i=0;;i++){history.replaceState({i:i},'','?loop='+i)}");
    case 8:
        // Busy for good, a little at a time: the load itself may finish.
        return scripted("(function f(){var t=Date.now();while(Date.now()-t<400){}setTimeout(f,0)})()");
    case 9:
        // A frame of the page's own process that never ends its load.
        return QStringLiteral("<iframe src=\"data:text/html,<script>while(true){}</script>\"></iframe>");
    case 10:
        return scripted("while(true){location.hash='#'+Math.random()}");
    default:
        // Reading offsetWidth just after changing the width forces a layout on each pass. Without
        // that read the changes would pile up unseen, as the loop never yields for the engine to
        // lay the page out.
        return scripted("addEventListener('DOMContentLoaded',function(){for(;;){document.body.style.width="
                        "Math.random()*1000+'px';document.body.offsetWidth}})");
    }
}

// Fills the script heap: what is made is pushed to an array that stays reachable, so the garbage
// collector can free none of it. fill() takes its value once, so a piece of 1<<20 slots holds one
// number 1048576 times, about 8 MB at eight bytes a number; the 1<<18 pieces come to about 2 MB.
QString bomb(QRandomGenerator &rng)
{
    switch (rng.bounded(6)) {
    case 0:
        return scripted("var a=[];for(;;)a.push(new Array(1<<20).fill(Math.random()))");
    case 1:
        return scripted("var o=[];for(;;)o.push({a:Math.random(),b:[1,2,3],c:'字'+o.length})");
    case 2:
        return scripted("onload=function(){var a=[];for(;;)a.push(new Array(1<<18).fill(0.5))}");
    case 3:
        return scripted(QStringLiteral("setTimeout(function(){var a=[];for(;;)a.push(new Array(1<<20).fill(1.5))},%1)")
                            .arg(between(rng, 0, 1500)));
    case 4:
        // The index added at the end makes each string differ from the one before, so each is text
        // of its own of a thousand characters and more.
        return scripted("var s=[];for(var i=0;;i++)s.push('字'.repeat(1000)+i)");
    default:
        // The worker allocates on its own thread and in its own heap, so the page's script goes on
        // and its load is not held by the loop.
        return scripted(
            "new Worker(URL.createObjectURL(new Blob(['var a=[];for(;;)a.push(new Array(1<<20).fill(1))'])))");
    }
}

// alert(), confirm() and prompt() hold the script until they are answered, so a loop of them moves
// only as fast as the answers come. The count is drawn before the variant, even for the variants
// that don't use it.
QString dialogs(QRandomGenerator &rng)
{
    const int count = chance(rng, 10) ? between(rng, 1000, 5000) : between(rng, 10, 500);
    switch (rng.bounded(6)) {
    case 0:
        return scripted(QStringLiteral("for(var i=0;i<%1;i++){alert(i);confirm('确定？'+i);prompt(i,'x')}").arg(count));
    case 1:
        return scripted(QStringLiteral("onload=function(){for(var i=0;i<%1;i++)alert('页'+i)}").arg(count));
    case 2:
        return scripted(QStringLiteral("setInterval(function(){alert(1);confirm(2)},%1)").arg(between(rng, 0, 100)));
    case 3:
        // Does nothing while the page loads: the handler asks to stay when the page is being left,
        // both by setting returnValue and by returning a text, the two ways a page can ask.
        return scripted("onbeforeunload=function(e){e.returnValue='留下？';return '留下？'}");
    case 4:
        return scripted("print()");
    default:
        // Fewer dialogs than the other loops, as each text may run to tens of thousands of
        // characters: a count of 500 gives 500 / 10 + 1 = 51 of them, a count of 10 gives 2.
        return scripted(QStringLiteral("for(var i=0;i<%1;i++)alert('字'.repeat(%2))")
                            .arg(count / 10 + 1)
                            .arg(between(rng, 1000, 100000)));
    }
}

// Opens windows by script, by clicking a link and by submitting a form, each aimed at a new
// window. `onward` is one possible target among addresses that fail, run a script or hold a small
// document; pick() draws from the generator only when `onward` was not chosen.
QString windows(QRandomGenerator &rng, const QString &onward, const QString &id)
{
    static const QStringList targets
        = {"about:blank",        "http://nohost.invalid/", "javascript:while(true){}", "data:text/html,<p>窗</p>", "",
           "http://127.0.0.1:1/"};
    const QString target = chance(rng, 40) ? onward : pick(rng, targets);
    const int count = chance(rng, 10) ? between(rng, 200, 2000) : between(rng, 1, 100);
    switch (rng.bounded(5)) {
    case 0:
        // window.open() gives null when the window is refused, hence the test before writing into
        // it; without it the first refusal would throw and end the loop.
        return scripted(
            QStringLiteral("for(var i=0;i<%1;i++){var w=window.open('%2','_blank');if(w)w.document.write('<p>'+i)}")
                .arg(count)
                .arg(target));
    case 1:
        // Each window gets a name of its own (w0, w1, ...). With one name for all, the later calls
        // would find the window already open instead of asking for another.
        return scripted(QStringLiteral("for(var i=0;i<%1;i++)open('','w'+i)").arg(count));
    case 2:
        // The link comes before the script in the markup, so it is there to be found when the
        // script runs. The id must differ from those of the page's other fragments, or
        // getElementById() would give the first element that has it.
        return QStringLiteral("<a id=\"pop%1\" href=\"%2\" target=\"_blank\">弹出</a>").arg(id, target)
               + scripted(
                   QStringLiteral("for(var i=0;i<%1;i++)document.getElementById('pop%2').click()").arg(count).arg(id));
    case 3:
        return scripted(QStringLiteral("onload=function(){for(var i=0;i<%1;i++)open('%2')}").arg(count).arg(target));
    default:
        return QStringLiteral("<form id=\"pf%1\" action=\"%2\" target=\"_blank\"></form>").arg(id, target)
               + scripted(
                   QStringLiteral("for(var i=0;i<%1;i++)document.getElementById('pf%2').submit()").arg(count).arg(id));
    }
}

// Makes the page leave itself for itself or for somewhere else: by reload, by address, through the
// history, by form, link, frame or refresh. `self` is the address the POST form and the link lead
// to; `page` and `hop` are needed apart from it for the GET form, which writes its own query.
QString selfNavigation(QRandomGenerator &rng, const QString &self, const QString &onward, const QString &id, int page,
                       int hop)
{
    static const QStringList elsewhere
        = {"http://nohost.invalid/", "http://127.0.0.1:1/", "javascript:'<p>x</p>'",  "file:///etc/passwd",
           "ftp://127.0.0.1/",       "about:blank",         "data:text/html,<p>x</p>"};
    switch (rng.bounded(13)) {
    case 0:
        return scripted("location.reload()");
    case 1:
        return scripted("onload=function(){location.reload()}");
    case 2:
        return scripted("location.href=location.href");
    case 3:
        return scripted("location.replace(location.href)");
    case 4:
        return scripted(
            QStringLiteral("setTimeout(function(){location.href=location.href},%1)").arg(between(rng, 0, 1000)));
    case 5:
        return scripted("history.go(0)");
    case 6: {
        // Of the four values, 0 leads to the page itself, 1 onward, and 2 and 3 to the list, so
        // half of these navigations go elsewhere.
        const int where = int(rng.bounded(4));
        const QString target = where == 0 ? self : where == 1 ? onward : pick(rng, elsewhere);
        return scripted(QStringLiteral("location.href='%1'").arg(target));
    }
    case 7:
        // A GET form replaces the query of its action with its own fields, so the page number and
        // hop must travel as hidden inputs: page 12 at hop 1 submits to /page?n=12&hop=1. The hop
        // is passed on unchanged, so the page comes back at the same depth.
        return QStringLiteral("<form id=\"sf%1\" action=\"/page\" method=\"get\"><input type=\"hidden\" name=\"n\" "
                              "value=\"%2\"><input type=\"hidden\" name=\"hop\" value=\"%3\"></form>")
                   .arg(id)
                   .arg(page)
                   .arg(hop)
               + scripted(QStringLiteral("document.getElementById('sf%1').submit()").arg(id));
    case 8:
        // A POST form keeps the query of its action, so the whole of `self` can stand there; the
        // field goes in the request's body.
        return QStringLiteral("<form id=\"sf%1\" action=\"%2\" method=\"post\"><input name=\"q\" value=\"字\"></form>")
                   .arg(id, self)
               + scripted(QStringLiteral("document.getElementById('sf%1').submit()").arg(id));
    case 9:
        return QStringLiteral("<a id=\"self%1\" href=\"%2\">自己</a>").arg(id, self)
               + scripted(QStringLiteral("document.getElementById('self%1').click()").arg(id));
    case 10:
        return scripted(
            QStringLiteral("setInterval(function(){location.hash=Math.random()},%1)").arg(between(rng, 0, 50)));
    case 11:
        // A srcdoc frame has its parent's origin, which lets its script reach parent.location.
        return QStringLiteral("<iframe srcdoc=\"<script>parent.location.reload()</script>\"></iframe>");
    default:
        // A refresh after 0 seconds with no address given loads the page's own address again, with
        // no script involved.
        return QStringLiteral("<meta http-equiv=\"refresh\" content=\"0\">");
    }
}

// A side for a canvas: ordinary, large, at and past the engine's bounds.
int canvasSide(QRandomGenerator &rng)
{
    // 0 and -5 are meant as they stand. As a canvas attribute a negative number is not valid and
    // the default size is used instead, while 0 gives a canvas with no pixels.
    static const std::array<int, 11> sides = {0, 1, 300, 2048, 4096, 8000, 16384, 32767, 32768, 100000, -5};
    return pick(rng, sides);
}

QString canvas(QRandomGenerator &rng, const QString &id)
{
    switch (rng.bounded(4)) {
    case 0: {
        int width = canvasSide(rng);
        int height = canvasSide(rng);
        // At most 64 M pixels drawn (256 MB): past the engine's bound a
        // canvas is refused at no cost; within it, it is the machine's.
        constexpr qint64 kMostPixels = 64LL * 1024 * 1024;
        // Shrinks the height only when both sides are within 32767: 16384 by 16384 becomes 16384
        // by 4096, and 32767 by 8000 becomes 32767 by 2048. A side of 32768 or 100000 passes
        // unchanged, to try the refusal itself. The test for a positive width also keeps the
        // division below from dividing by zero.
        if (width > 0 && height > 0 && width <= 32767 && height <= 32767 && qint64(width) * height > kMostPixels)
            height = int(kMostPixels / width);
        // getImageData() throws when asked for an area of no width or height, as with a side of 0,
        // and may throw on a canvas the engine refused; the catch lets the script end normally.
        // The read is limited to the drawn square of up to 4096 a side, however large the canvas.
        return QStringLiteral("<canvas id=\"cv%1\" width=\"%2\" height=\"%3\"></canvas>").arg(id).arg(width).arg(height)
               + scripted(QStringLiteral("(function(){var c=document.getElementById('cv%1');var g=c.getContext('2d');"
                                         "if(!g)return;g.fillStyle='#3a6';g.fillRect(0,0,c.width,c.height);"
                                         "g.font='%2px serif';g.fillText('字%1',10,50);try{g.getImageData(0,0,"
                                         "Math.min(c.width,%3),Math.min(c.height,%3))}catch(e){}})()")
                              .arg(id)
                              .arg(between(rng, 1, 3000))
                              .arg(between(rng, 1, 4096)));
    }
    case 1: {
        // One pass of arg(): "i%<side>" must not be read as a place for the next.
        const int side = between(rng, 1, 2048);
        // In "i%%1" arg() leaves the first % as text and takes the %1 after it as the place, so a
        // side of 512 gives i%512 in the script. The signs in 'hsl(...,50%,50%)' are left alone,
        // as no digit follows them.
        return scripted(
            QStringLiteral("(function(){var c=document.createElement('canvas');c.width=c.height=%1;"
                           "var g=c.getContext('2d');for(var i=0;i<%2;i++){g.fillStyle='hsl('+i+',50%,50%)';"
                           "g.fillRect(i%%1,i*7%%1,50,50)}try{c.toDataURL()}catch(e){}%3.appendChild(c)})()")
                .arg(QString::number(side), QString::number(between(rng, 1, 5000)), kRoot));
    }
    case 2:
        // The canvas keeps its 10 by 10 pixels and is stretched by the style, so a side of 100000
        // costs layout and painting rather than canvas memory. CSS drops a negative length, and
        // that side then stays at 10.
        return QStringLiteral("<canvas width=\"10\" height=\"10\" style=\"width:%1px;height:%2px\"></canvas>")
            .arg(canvasSide(rng))
            .arg(canvasSide(rng));
    default: {
        const int side = between(rng, 1, 1000);
        // Many small canvases in place of one large one: at most 40 of 1000 by 1000, which is 40
        // million pixels, or about 160 MB at four bytes each.
        return scripted(
            QStringLiteral("for(var i=0;i<%1;i++){var c=document.createElement('canvas');c.width=c.height=%2;"
                           "c.getContext('2d').fillRect(0,0,%2,%2);%3.appendChild(c)}")
                .arg(between(rng, 1, 40))
                .arg(side)
                .arg(kRoot));
    }
    }
}

// Builds trees that are very deep or very wide. The depth comes from one of three ranges, the
// deepest tried first and the shallow one taken when neither chance comes up; the variants then
// double it, cap it or use it as it is.
QString deepDom(QRandomGenerator &rng)
{
    static const QStringList tags = {"div", "span", "b", "table", "li", "section", "a", "font"};
    const int depth = chance(rng, 5)    ? between(rng, 30000, 150000)
                      : chance(rng, 25) ? between(rng, 3000, 30000)
                                        : between(rng, 100, 3000);
    switch (rng.bounded(5)) {
    case 0:
        // Each new element becomes the parent of the next, so the text ends up in the innermost
        // one. Going through appendChild() keeps the nesting exact, with no parser rearranging it.
        return scripted(QStringLiteral("(function(){var e=%1;for(var i=0;i<%2;i++){var d=document.createElement('%3');"
                                       "e.appendChild(d);e=d}e.textContent='每天喝八杯水'})()")
                            .arg(kRoot)
                            .arg(depth)
                            .arg(pick(rng, tags)));
    case 1:
        // Wide, not deep: twice the depth drawn, as siblings. They are gathered in a fragment,
        // which puts them on the page in one step and not one by one.
        return scripted(QStringLiteral("(function(){var f=document.createDocumentFragment();for(var i=0;i<%1;i++){"
                                       "var p=document.createElement('p');p.textContent='早睡早起'+i;f.appendChild(p)}"
                                       "%2.appendChild(f)})()")
                            .arg(depth * 2)
                            .arg(kRoot));
    case 2:
        // The same nesting through the HTML parser, with no closing tags. The result depends on
        // the tag: div elements nest, while an opening li closes the li before it, so these become
        // siblings.
        return scripted(QStringLiteral("%1.insertAdjacentHTML('beforeend','<%2>'.repeat(%3)+'坚持运动')")
                            .arg(kRoot, pick(rng, tags))
                            .arg(depth));
    case 3:
        // attachShadow() returns the new root, which then takes the next div, so each level lies
        // in the shadow of the one above. The tag is fixed to div, as attachShadow() throws on
        // some of the tags in the list. The depth is capped at 3000: a draw of 30000 gives 3000.
        return scripted(QStringLiteral("(function(){var e=%1;for(var i=0;i<%2;i++){var d=document.createElement('div');"
                                       "e.appendChild(d);e=d.attachShadow({mode:'open'})}e.textContent='影'})()")
                            .arg(kRoot)
                            .arg(std::min(depth, 3000)));
    default:
        // appendChild() on an element already in the list moves it, so the second loop turns the
        // list round, first item to last, without making it longer. The items are capped at 20000,
        // the moves drawn apart from them.
        return scripted(QStringLiteral("(function(){var l=document.createElement('ul');for(var i=0;i<%1;i++){"
                                       "var x=document.createElement('li');x.textContent=i;l.appendChild(x)}"
                                       "%2.appendChild(l);for(var j=0;j<%3;j++)l.appendChild(l.firstChild)})()")
                            .arg(std::min(depth, 20000))
                            .arg(kRoot)
                            .arg(between(rng, 0, 50000)));
    }
}

// Bounded bursts of one call, in contrast to endlessFlood(): each loop has a count, so the script
// itself comes to an end. `page` goes into the addresses fetched, which keeps those of different
// pages apart.
QString floods(QRandomGenerator &rng, int page)
{
    switch (rng.bounded(11)) {
    case 0:
        return scripted(QStringLiteral("for(var i=0;i<%1;i++)document.title='标题'+i").arg(between(rng, 100, 100000)));
    case 1:
        return scripted(QStringLiteral("for(var i=0;i<%1;i++)console.log('页',i,{a:i})").arg(between(rng, 100, 20000)));
    case 2:
        return scripted(
            QStringLiteral("for(var i=0;i<%1;i++)history.pushState({i:i},'','?s='+i)").arg(between(rng, 10, 1000)));
    case 3:
        return scripted(
            QStringLiteral("for(var i=0;i<%1;i++)document.write('<p>每天'+i+'</p>')").arg(between(rng, 100, 20000)));
    case 4:
        return scripted(QStringLiteral("for(var i=0;i<%1;i++)postMessage(i,'*')").arg(between(rng, 100, 100000)));
    case 5:
        return scripted(QStringLiteral("for(var i=0;i<%1;i++)location.hash='h'+i").arg(between(rng, 10, 2000)));
    case 6:
        return scripted(QStringLiteral("for(var i=0;i<%1;i++)document.cookie='c'+i+'='+i").arg(between(rng, 10, 2000)));
    case 7:
        // setItem() throws once the origin's storage is full. Catching it inside the loop lets the
        // remaining writes be tried too, where a catch around the loop would stop at the first
        // refusal.
        return scripted(
            QStringLiteral("for(var i=0;i<%1;i++)try{localStorage.setItem('k'+i,'字'.repeat(500))}catch(e){}")
                .arg(between(rng, 10, 2000)));
    case 8:
        // Each request has an address of its own: page 12 asks for k=f12-0, k=f12-1 and so on, so
        // one answer held in a cache cannot serve the others. The empty catch() keeps failed
        // requests from becoming unhandled rejections.
        return scripted(QStringLiteral("for(var i=0;i<%1;i++)fetch('/pic/good?k=f%2-'+i).catch(function(){})")
                            .arg(between(rng, 10, 200))
                            .arg(page));
    case 9:
        return scripted(QStringLiteral("for(var i=0;i<%1;i++){var s=document.createElement('link');s.rel='stylesheet';"
                                       "s.href='/missing/s'+i+'.css';document.head&&document.head.appendChild(s)}")
                            .arg(between(rng, 10, 100)));
    default:
        // The false given to open() makes the request synchronous: send() holds the page's thread
        // until the answer is there, so the requests go one after another. It throws on a network
        // failure, hence the try within the loop.
        return scripted(
            QStringLiteral("for(var i=0;i<%1;i++){var x=new XMLHttpRequest();x.open('GET','/pic/good?k=x%2-'+i,"
                           "false);try{x.send()}catch(e){}}")
                .arg(between(rng, 1, 100))
                .arg(page));
    }
}

// Work that keeps coming back while leaving the thread free between turns, so the load can finish
// and the page stays busy after it. The third variant is the exception: its timers are set in one
// burst and each fires once.
QString timers(QRandomGenerator &rng)
{
    switch (rng.bounded(5)) {
    case 0:
        // The test for document.body matters because the timer may fire before the parser has made
        // a body. Each tick adds one more text node, and none is taken away.
        return scripted(QStringLiteral("setInterval(function(){document.body&&document.body.appendChild("
                                       "document.createTextNode('字'))},0)"));
    case 1:
        return scripted("(function f(){requestAnimationFrame(f);document.title=Date.now()})()");
    case 2:
        return scripted(QStringLiteral("for(var i=0;i<%1;i++)setTimeout(function(){},%2)")
                            .arg(between(rng, 100, 100000))
                            .arg(between(rng, 0, 2000)));
    case 3:
        // repeat() applies to the closing tag alone, not to the whole sum. Each tick writes one
        // paragraph with the time and then 99 stray closing tags, each of which the parser turns
        // into an empty paragraph, so the body is replaced by a hundred paragraphs at a time.
        return scripted(QStringLiteral("setInterval(function(){document.body&&(document.body.innerHTML="
                                       "'<p>'+Date.now()+'</p>'.repeat(100))},%1)")
                            .arg(between(rng, 1, 50)));
    default:
        return scripted(
            QStringLiteral("setInterval(function(){scrollTo(0,Math.random()*1e5)},%1)").arg(between(rng, 1, 50)));
    }
}

// Makes a few frames, either with a document written in the markup or with an address. `onward`
// and the listed addresses are filled in before the sizes, so they must hold no % followed by a
// digit, which the later arg() calls would take for a place.
QString frames(QRandomGenerator &rng, const QString &onward)
{
    static const QStringList sources = {"about:blank",         "javascript:'<p>框</p>'", "http://nohost.invalid/",
                                        "http://127.0.0.1:1/", "/missing/frame",         "data:text/html,<p>框</p>"};
    // A bare sandbox attribute keeps the frame's scripts from running, while allow-scripts lets
    // them run in an origin of their own, cut off from the page. With loading="lazy" the frame may
    // not be fetched until it comes near the visible part.
    static const QStringList extras = {"", " sandbox", " sandbox=\"allow-scripts\"", " loading=\"lazy\""};
    QString html;
    const int count = between(rng, 1, 4);
    for (int i = 0; i < count; ++i) {
        if (chance(rng, 15)) {
            html += QStringLiteral("<iframe srcdoc=\"<p>框%1</p><script>document.title=%1</script>\"></iframe>").arg(i);
            continue;
        }
        html += QStringLiteral("<iframe src=\"%1\" width=\"%2\" height=\"%3\"%4></iframe>")
                    .arg(chance(rng, 50) ? onward : pick(rng, sources))
                    .arg(between(rng, 0, 5000))
                    .arg(between(rng, 0, 5000))
                    .arg(pick(rng, extras));
    }
    return html;
}

// Handlers that act when the page is being left or hidden, so these scripts cost nothing during
// the load. Whoever leaves the page meets a wait, a loop that never ends, a thousand dialogs or a
// reload.
QString unload(QRandomGenerator &rng)
{
    switch (rng.bounded(6)) {
    case 0:
        return scripted(QStringLiteral("onunload=function(){var t=Date.now();while(Date.now()-t<%1){}}")
                            .arg(between(rng, 100, 3000)));
    case 1:
        return scripted("onpagehide=function(){while(true){}}");
    case 2:
        return scripted("onbeforeunload=function(){while(true){}}");
    case 3:
        return scripted("onbeforeunload=function(){for(var i=0;i<1000;i++)alert(i)}");
    case 4:
        return scripted("onunload=function(){location.reload()}");
    default:
        return scripted("addEventListener('visibilitychange',function(){while(true){}})");
    }
}

QString workers(QRandomGenerator &rng)
{
    // This worker never ends but spins on its own thread, so the page's load and its events go on.
    if (chance(rng, 50))
        return scripted("new Worker(URL.createObjectURL(new Blob(['while(true){}'])))");
    // The handler is set in the same turn that makes the worker. Messages are delivered in later
    // turns, so none can arrive before the handler is there.
    return scripted(
        QStringLiteral("var w=new Worker(URL.createObjectURL(new Blob(['for(var i=0;i<%1;i++)postMessage(i)'])));"
                       "w.onmessage=function(e){document.title=e.data}")
            .arg(between(rng, 100, 100000)));
}

// Where a greedy script runs: as the page is parsed (a loop that never
// yields holds its load for good), at its load, once its markup is read,
// or from a timer after it.
QString placed(QRandomGenerator &rng, const QString &code)
{
    switch (rng.bounded(4)) {
    case 0:
        return scripted(code);
    case 1:
        // window.onload holds one handler, so a later fragment that assigns it replaces this one.
        // Listeners added with addEventListener(), as in the next case, add up instead.
        return scripted(QStringLiteral("onload=function(){%1}").arg(code));
    case 2:
        return scripted(QStringLiteral("addEventListener('DOMContentLoaded',function(){%1})").arg(code));
    default:
        // One pass of arg(): the code's own "%" must not be read as a place.
        return scripted(
            QStringLiteral("setTimeout(function(){%1},%2)").arg(code, QString::number(between(rng, 0, 1500))));
    }
}

// Memory the script heap's bound does not hold back (buffers, canvases,
// the DOM, pictures), each piece touched so it is resident, grown until
// something ends the page: its process's bound, which the app's guard keeps.
QString memoryBomb(QRandomGenerator &rng)
{
    switch (rng.bounded(8)) {
    case 0:
        // The shift turns the number into megabytes: 64<<20 is 67108864 bytes. A new buffer reads
        // as zeros and may have no memory behind it yet; filling it with 7 makes the process hold
        // it. The loop never yields.
        return placed(rng, QStringLiteral("var k=[];for(;;){var b=new ArrayBuffer(%1<<20);new Uint8Array(b).fill(7);"
                                          "k.push(b)}")
                               .arg(between(rng, 1, 64)));
    case 1:
        // The same buffers, with a timer between turns so the page stays able to answer. One turn
        // adds at most 8 buffers of 32 MB, which is 256 MB. The array outlives the turn because
        // more() keeps using it.
        return placed(rng, QStringLiteral("var k=[];(function more(){for(var i=0;i<%1;i++){var b=new ArrayBuffer("
                                          "%2<<20);new Uint8Array(b).fill(i+1);k.push(b)}setTimeout(more,0)})()")
                               .arg(between(rng, 1, 8))
                               .arg(between(rng, 1, 32)));
    case 2:
        // Only one value a memory page: each page touched, no more.
        return placed(rng, QStringLiteral("var k=[];(function more(){var u=new Float64Array(%1<<17);for(var j=0;"
                                          "j<u.length;j+=512)u[j]=j;k.push(u);setTimeout(more,%2)})()")
                               .arg(between(rng, 1, 64))
                               .arg(between(rng, 0, 20)));
    case 3: {
        // Canvases drawn on and kept, some of them on the page.
        const int side = between(rng, 1024, 8192);
        // For sides up to 8192 the quotient is at least 8192, so the height comes out as 8192:
        // pieces run from 1024 by 8192 (about 32 MB at four bytes a pixel) to 8192 by 8192 (256
        // MB). The canvas is kept in k whether or not it goes on the page.
        return placed(rng, QStringLiteral("var k=[];(function more(){var c=document.createElement('canvas');c.width=%1;"
                                          "c.height=%2;var g=c.getContext('2d');if(g){g.fillStyle='hsl('+k.length*37+"
                                          "',60%,50%)';g.fillRect(0,0,c.width,c.height);g.fillText(k.length,20,20)}"
                                          "k.push(c);if(%3)%4.appendChild(c);setTimeout(more,0)})()")
                               .arg(side)
                               .arg(std::min(8192, int(64LL * 1024 * 1024 / side)))
                               .arg(chance(rng, 50) ? QStringLiteral("true") : QStringLiteral("false"), kRoot));
    }
    case 4: {
        // A DOM that grows without end: elements with long attributes and
        // text, laid out or hidden, by the thousand a turn or never yielding.
        static const QStringList tags = {"div", "p", "span", "li", "td"};
        // A fragment of a loop body, not a whole script: it reads the loop's `i` and leaves the
        // new element in `d`, so both templates below must supply the first and append the second.
        // Adding `i` makes each attribute a text of its own.
        const QString add = QStringLiteral("var d=document.createElement('%1');d.setAttribute('data-n','字'.repeat(%2)"
                                           "+i);d.textContent='每天喝八杯水'+i;%3")
                                .arg(pick(rng, tags))
                                .arg(between(rng, 100, 4000))
                                .arg(chance(rng, 50) ? QStringLiteral("d.hidden=true;") : QString());
        if (chance(rng, 30))
            return placed(rng, QStringLiteral("for(var i=0;;i++){%1%2.appendChild(d)}").arg(add, kRoot));
        // Each turn collects its elements in a fragment and adds them at once, then yields. `i` is
        // kept outside more(), so the numbering goes on from turn to turn. At most 3000 elements
        // with 4000 characters each come to about 24 MB of attribute text a turn, at two bytes a
        // character.
        return placed(rng, QStringLiteral("var i=0;(function more(){var f=document.createDocumentFragment();"
                                          "for(var n=0;n<%1;n++,i++){%2f.appendChild(d)}%3.appendChild(f);"
                                          "setTimeout(more,0)})()")
                               .arg(QString::number(between(rng, 200, 3000)), add, kRoot));
    }
    case 5: {
        // Pictures made without end and kept: decoded bitmaps, or their
        // pixels read back.
        const int side = between(rng, 512, 4096);
        // Both ways end by calling more() again, and the template relies on that, as it has no
        // repeat of its own. createImageBitmap() answers later, so the next picture waits for it;
        // if it fails, the empty handler ends the chain. getImageData() copies four bytes a pixel:
        // a side of 4096 gives 64 MB.
        const QString keep
            = chance(rng, 50) ? QStringLiteral("createImageBitmap(c).then(function(b){k.push(b);more()},function(){})")
                              : QStringLiteral("k.push(g.getImageData(0,0,c.width,c.height));setTimeout(more,0)");
        return placed(rng, QStringLiteral("var k=[];var c=document.createElement('canvas');c.width=c.height=%1;"
                                          "var g=c.getContext('2d');(function more(){g.fillStyle='hsl('+k.length*29+"
                                          "',70%,40%)';g.fillRect(0,0,c.width,c.height);%2})()")
                               .arg(QString::number(side), keep));
    }
    case 6: {
        // Pictures made without end, shown from blobs (which the browser
        // side of the engine, the app's process, keeps).
        const int side = between(rng, 256, 2048);
        // The next picture starts from toBlob()'s callback, so one is encoded at a time. toBlob()
        // gives null when it cannot make the picture, and the chain then ends. The address from
        // createObjectURL() is not revoked, so the blob stays held after its picture has loaded.
        // The random text makes the pictures differ.
        return placed(rng,
                      QStringLiteral("var n=0;var c=document.createElement('canvas');c.width=c.height=%1;"
                                     "var g=c.getContext('2d');(function more(){g.fillStyle='hsl('+(n++*47)+"
                                     "',70%,40%)';g.fillRect(0,0,c.width,c.height);g.fillText(Math.random(),10,20);"
                                     "c.toBlob(function(b){if(!b)return;var i=new Image();i.src=URL.createObjectURL(b);"
                                     "%2.appendChild(i);more()})})()")
                          .arg(QString::number(side), kRoot));
    }
    default:
        // The pixels themselves as blobs, kept.
        return placed(rng, QStringLiteral("var k=[];var c=document.createElement('canvas');c.width=c.height=%1;"
                                          "var g=c.getContext('2d');(function more(){g.fillRect(0,0,9,9);"
                                          "k.push(new Blob([g.getImageData(0,0,c.width,c.height).data]));"
                                          "setTimeout(more,0)})()")
                               .arg(between(rng, 256, 2048)));
    }
}

// What a page hands the app's thread, without end: titles, history
// entries, errors no script catches; and console lines, which the app
// silences in the page so they hand it nothing.
QString endlessFlood(QRandomGenerator &rng)
{
    const QString many = QString::number(between(rng, 200, 3000));
    switch (rng.bounded(9)) {
    case 0:
        return placed(rng, QStringLiteral("for(var i=0;;i++)console.log('第'+i+'行',{i:i})"));
    case 1:
        return placed(rng, QStringLiteral("setInterval(function(){for(var i=0;i<%1;i++){console.log(i);"
                                          "console.error('错',i);console.table([i])}},0)")
                               .arg(many));
    case 2:
        // Each error is thrown from a timer of its own, so it goes uncaught without ending the
        // loop that sets the timers. Thrown directly in the loop, the first would stop the flood.
        return placed(rng, QStringLiteral("(function more(){for(var i=0;i<%1;i++)setTimeout(function(){throw new "
                                          "Error('错'+Math.random())},0);setTimeout(more,0)})()")
                               .arg(many));
    case 3:
        // The rejected promises are given no handler, so each is reported as an unhandled
        // rejection, a different path from the thrown errors above.
        return placed(rng, QStringLiteral("(function more(){for(var i=0;i<%1;i++)Promise.reject(new Error('拒'+i));"
                                          "setTimeout(more,0)})()")
                               .arg(many));
    case 4:
        return placed(rng, QStringLiteral("for(var i=0;;i++)document.title='标题'+i"));
    case 5:
        return placed(rng, QStringLiteral("(function more(){for(var i=0;i<%1;i++)document.title='第'+Math.random();"
                                          "setTimeout(more,0)})()")
                               .arg(many));
    case 6:
        return placed(rng, QStringLiteral("for(var i=0;;i++)history.pushState({i:i},'','?p='+i)"));
    case 7:
        return placed(rng, QStringLiteral("setInterval(function(){for(var i=0;i<%1;i++)history.replaceState({i:i},'',"
                                          "'?r='+Math.random())},0)")
                               .arg(many));
    default:
        return placed(rng, QStringLiteral("(function more(){for(var i=0;i<%1;i++){document.title=i;history.pushState("
                                          "null,'','#'+i);location.hash='h'+i}setTimeout(more,0)})()")
                               .arg(many));
    }
}

// Downloads asked for by the thousand, a few hundred a turn or never
// yielding: links with `download` clicked, each download the engine hands
// the app's thread (which refuses it). Mostly of the page's own server,
// which serves them as attachments; now and then of blobs or data.
QString downloadFlood(QRandomGenerator &rng, int page)
{
    const int perTurn = between(rng, 100, 600);
    // The large value stands for no end in practice: even at 600 a turn it would take more than a
    // million and a half turns. The other range ends after 1000 to 20000 downloads.
    const int most = chance(rng, 30) ? 1000000000 : between(rng, 1000, 20000);
    QString href;
    switch (rng.bounded(5)) {
    case 0:
        href = QStringLiteral("URL.createObjectURL(new Blob(['字'+n]))");
        break;
    case 1:
        href = QStringLiteral("'data:text/plain,'+n");
        break;
    default:
        href = QStringLiteral("'/dl?n=%1&i='+n").arg(page);
        break;
    }
    // One link for all, or one each (kept on the page or not).
    QString link;
    QString click = QStringLiteral("a.click()");
    switch (rng.bounded(4)) {
    case 0:
        // Kept on the window and not in a variable, so the same link is found again in each pass
        // wherever placed() puts the code.
        link = QStringLiteral("var a=window.dl||(window.dl=document.createElement('a'));");
        break;
    case 1:
        link = QStringLiteral("var a=document.createElement('a');a.textContent=n;%1.appendChild(a);").arg(kRoot);
        break;
    case 2:
        link = QStringLiteral("var a=document.createElement('a');");
        // Sends the click as an event made by the script, in place of calling click(), on a link
        // that is not on the page.
        click = QStringLiteral("a.dispatchEvent(new MouseEvent('click',{bubbles:true,cancelable:true}))");
        break;
    default:
        link = QStringLiteral("var a=document.createElement('a');");
        break;
    }
    const QString one = QStringLiteral("%1a.href=%2;a.download='f'+n+'.txt';%3").arg(link, href, click);
    // A loop that never yields is held to 20000 downloads, so a `most` of 1000000000 becomes 20000
    // here. The form below yields after each batch and takes `most` as it is.
    if (chance(rng, 20))
        return placed(rng,
                      QStringLiteral("for(var n=0;n<%1;n++){%2}").arg(QString::number(std::min(most, 20000)), one));
    // Both limits are tested in the inner loop, so the last batch may be short: with 600 a turn
    // and 1000 in all, the turns ask for 600 and 400. The second test then sets no further timer.
    return placed(rng, QStringLiteral("var n=0;(function more(){for(var i=0;i<%1&&n<%2;i++,n++){%3}if(n<%2)"
                                      "setTimeout(more,0)})()")
                           .arg(QString::number(perTurn), QString::number(most), one));
}

// A few loads the page waits on that never come: pictures mostly, a font,
// a script (one that holds the parser, or not), a style sheet; at the
// server's held port, which answers nothing until they are let go.
QString hung(QRandomGenerator &rng, const QString &held, const QString &id)
{
    QString html;
    const int count = between(rng, 1, 4);
    for (int i = 0; i < count; ++i) {
        const QString at = QStringLiteral("%1/held/%2-%3").arg(held, id).arg(i);
        switch (rng.bounded(10)) {
        case 0:
            // The paragraph is needed: a font face is not fetched until some text uses its family.
            // The h before the id matters too, as a CSS name cannot begin with a digit.
            html += QStringLiteral("<style>@font-face{font-family:h%1;src:url(%2.woff2)}</style>"
                                   "<p style=\"font-family:h%1\">等一个字体</p>")
                        .arg(id + QString::number(i), at);
            break;
        case 1:
            // Without async the parser stops here until the script arrives, so markup after it is
            // not read. The async form in the next case lets the parser go on and holds back the
            // load event alone.
            html += QStringLiteral("<script src=\"%1.js\"></script>").arg(at);
            break;
        case 2:
            html += QStringLiteral("<script async src=\"%1.js\"></script>").arg(at);
            break;
        case 3:
            html += QStringLiteral("<link rel=\"stylesheet\" href=\"%1.css\">").arg(at);
            break;
        case 4:
            html += QStringLiteral("<div style=\"width:200px;height:100px;background:url(%1.png)\">背景</div>").arg(at);
            break;
        default:
            html += QStringLiteral("<img src=\"%1.png\" alt=\"等\">").arg(at);
            break;
        }
    }
    return html;
}

// A frame's document: of the page's server, or data.
QString frameSource(int page, int index, bool ofServer)
{
    return ofServer ? QStringLiteral("/frame?n=%1&i=%2").arg(page).arg(index)
                    : QStringLiteral("data:text/html,<p>框%1</p>").arg(index);
}

// A thousand <object> frames, in the markup or made by a script.
QString objectFrames(QRandomGenerator &rng, int page)
{
    // Of the server, of data, or either, one by one.
    const int sources = int(rng.bounded(3));
    const int side = between(rng, 0, 300);
    if (chance(rng, 50)) {
        QString html;
        for (int i = 0; i < PageScripts::kManyFrames; ++i)
            html += QStringLiteral("<object type=\"text/html\" data=\"%1\" width=\"%2\" height=\"%2\"></object>")
                        .arg(frameSource(page, i, sources == 0 || (sources == 2 && i % 2)))
                        .arg(side);
        return html;
    }
    const QString server = QStringLiteral("'/frame?n=%1&i='+i").arg(page);
    const QString data = QStringLiteral("'data:text/html,<p>框'+i+'</p>'");
    // The two expressions already hold their quotes and the `+i`, so the choice is made in the
    // page, frame by frame, and not once here.
    const QString source = sources == 0   ? server
                           : sources == 1 ? data
                                          : QStringLiteral("(i&1)?%1:%2").arg(server, data);
    return placed(rng, QStringLiteral("for(var i=0;i<%1;i++){var o=document.createElement('object');o.type='text/html';"
                                      "o.data=%2;o.width=o.height=%3;%4.appendChild(o)}")
                           .arg(QString::number(PageScripts::kManyFrames), source, QString::number(side), kRoot));
}

// A thousand frames inside a closed shadow root, which nothing outside it
// can reach.
QString shadowFrames(QRandomGenerator &rng, int page)
{
    QString source;
    switch (rng.bounded(4)) {
    case 0:
        source = QStringLiteral("f.src='/frame?n=%1&i='+i").arg(page);
        break;
    case 1:
        source = QStringLiteral("f.src='data:text/html,<p>影'+i+'</p>'");
        break;
    case 2:
        source = QStringLiteral("f.srcdoc='<p>影'+i+'</p>'");
        break;
    default:
        source = QStringLiteral("f.src='about:blank'");
        break;
    }
    // A closed root is not given out by its host's shadowRoot property, so the script must keep
    // what attachShadow() returns while it fills the root. Clearing h and s at the end drops those
    // handles, which would otherwise stay on the window when the code runs at the top level.
    return placed(
        rng, QStringLiteral("var h=document.createElement('div');%1.appendChild(h);var s=h.attachShadow("
                            "{mode:'closed'});for(var i=0;i<%2;i++){var f=document.createElement('iframe');"
                            "f.width=f.height=%3;%4;s.appendChild(f)}h=s=null")
                 .arg(kRoot, QString::number(PageScripts::kManyFrames), QString::number(between(rng, 0, 300)), source));
}

} // namespace

// The names stand in the order of Kind, so a kind added or moved there needs the same change here.
// A value outside the range gives "?" and does not read past the table.
const char *PageScripts::name(Kind kind)
{
    static const char *const names[KindCount] = {
        "endless",       "bomb",           "busy",   "dialogs",       "windows",      "self-navigation", "canvas",
        "deep-dom",      "floods",         "timers", "frames",        "unload",       "workers",         "memory-bomb",
        "endless-flood", "download-flood", "hung",   "object-frames", "shadow-frames"};
    return kind >= 0 && kind < KindCount ? names[kind] : "?";
}

// Draws a page's list of sorts, which may be empty and may hold the same sort more than once.
// Pages reached from another page (hop above 0) get neither an endless loop nor a bomb, nor one of
// the sorts drawn apart.
PageScripts::Kinds PageScripts::kinds(QRandomGenerator &rng, int hop)
{
    // In a hundred: how often each kind is drawn (the greedy kinds apart).
    constexpr int kDrawn = MemoryBomb;
    // One weight for each kind that comes before MemoryBomb in Kind, in the same order. They add
    // up to 100, matching the draw from 0 to 99; changing one means taking the difference from
    // another.
    static const std::array<int, kDrawn> weights = {7, 3, 6, 9, 7, 12, 8, 8, 12, 8, 10, 5, 5};
    Kinds kinds;
    if (!chance(rng, 50)) {
        const int count = between(rng, 1, 3);
        for (int i = 0; i < count; ++i) {
            int draw = int(rng.bounded(100));
            int kind = 0;
            // Walks the weights, taking each off the draw until the rest falls within one. A draw
            // of 12 becomes 5 after the 7 and 2 after the 3, and 2 is below 6, so the third kind
            // is chosen. The bound on `kind` keeps the index inside the array even if the weights
            // fell short of 100.
            while (kind < kDrawn - 1 && draw >= weights[size_t(kind)]) {
                draw -= weights[size_t(kind)];
                ++kind;
            }
            // The pages a page leads to end: they hold no endless loop or bomb.
            if (hop > 0 && (kind == Endless || kind == Bomb))
                kind = Busy;
            // The endless kinds were swapped for Busy and not drawn again, so the number of draws
            // does not depend on the hop up to here.
            kinds.list << Kind(kind);
        }
    }
    // A few pages in a hundred grow their process or flood the app for
    // good, wait on loads that never come or hold a thousand frames, with
    // or without other scripts; drawn after the rest, one draw for all of
    // them, so every other page keeps its scripts.
    if (hop == 0) {
        static const std::array<std::pair<Kind, int>, 6> apart = {{{MemoryBomb, kMemoryBombPercent},
                                                                   {EndlessFlood, kEndlessFloodPercent},
                                                                   {DownloadFlood, kDownloadFloodPercent},
                                                                   {Hung, kHungPercent},
                                                                   {ObjectFrames, kObjectFramesPercent},
                                                                   {ShadowFrames, kShadowFramesPercent}}};
        int draw = int(rng.bounded(100));
        // The same walk as for the weights, but a draw left over after the last entry adds
        // nothing. At most one of these sorts is added, and the percentages must stay within 100
        // together, or the last entries would lose part of their share.
        for (const auto &[kind, percent] : apart) {
            if (draw < percent) {
                kinds.list << kind;
                break;
            }
            draw -= percent;
        }
    }
    return kinds;
}

// Writes the fragment for one kind. The same kind asked for twice gives different fragments, as
// the generator moves on between the calls.
QString PageScripts::script(Kind kind, QRandomGenerator &rng, const Where &where)
{
    const QString &self = where.self;
    const QString &onward = where.onward;
    const int page = where.page;
    const int hop = where.hop;
    // The page number and a random one joined by x, such as 12x345678, so that two fragments on
    // one page are unlikely to share an element's id. It is drawn for every kind, used or not, so
    // the draws that follow start from the same place whichever kind it is.
    const QString id = QStringLiteral("%1x%2").arg(page).arg(rng.bounded(1000000));
    switch (kind) {
    case Endless:
        return endless(rng);
    case Bomb:
        return bomb(rng);
    case Busy:
        // Holds the page's thread for a limited time, at most about a second and a half, and then
        // lets the load go on. That is why kinds() can put it in place of an endless loop.
        return scripted(
            QStringLiteral("(function(){var t=Date.now();while(Date.now()-t<%1){}})()").arg(between(rng, 10, 1500)));
    case Dialogs:
        return dialogs(rng);
    case Windows:
        return windows(rng, onward, id);
    case SelfNavigation:
        return selfNavigation(rng, self, onward, id, page, hop);
    case Canvas:
        return canvas(rng, id);
    case DeepDom:
        return deepDom(rng);
    case Floods:
        return floods(rng, page);
    case Timers:
        return timers(rng);
    case Frames:
        // Frames lead two hops deep at most, so their pages stay few.
        return hop < 2 ? frames(rng, onward) : scripted("document.title='框'");
    case Unload:
        return unload(rng);
    case Workers:
        return workers(rng);
    case MemoryBomb:
        return memoryBomb(rng);
    case EndlessFlood:
        return endlessFlood(rng);
    case DownloadFlood:
        return downloadFlood(rng, page);
    case Hung:
        return hung(rng, where.held, id);
    case ObjectFrames:
        return objectFrames(rng, page);
    case ShadowFrames:
        return shadowFrames(rng, page);
    // Listed so that the switch names each value of Kind and has no default, which lets a compiler
    // warn when a new kind is not handled here. It leads to the empty string below.
    case KindCount:
        break;
    }
    return QString();
}

} // namespace pagefuzz
