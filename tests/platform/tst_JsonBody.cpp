// net::JsonBody: a long body read in pieces on every core gives the value
// the whole text gives, and what it cannot vouch for is read whole.
#include "TestRegistry.h"
#include "platform/net/JsonBody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <iterator>

namespace {

// JSON written with ' for " (moc cannot read raw string literals).
QByteArray q(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// Well over one piece's worth of elements, in the spellings that could
// fool a cut between elements: quotes, backslash runs, brackets and commas
// inside strings, nested lists, scalars among the objects, odd blanks.
QByteArray longList(int count = 8000)
{
    static const QByteArray elements[] = {
        q("{'Id':%1,'Content':'say \\'hi\\', [ok] {yes}','Tags':[1,[2,3],{'a':[]}]}"),
        q("{ 'Id' : %1 , 'Content' : 'ends in a backslash \\\\' , 'Rate' : -1.5e3 }"),
        q("{'Id':%1,'Content':'\\\\\\']},{\\'','Null':null,'On':true}"),
        q("{'Id':%1,'Content':'打卡第%1天 \\u4f60\\u597d'}"),
        q("'a string %1, not an object'"),
        q("%1"),
        q("[%1, '}', {'x': ']'}]"),
    };
    QByteArray text = "[";
    for (int n = 0; n < count; ++n) {
        if (n > 0)
            text += n % 5 ? "," : " ,\n\t";
        text += QByteArray(elements[n % std::size(elements)]).replace("%1", QByteArray::number(n));
    }
    return text + " ]";
}

QJsonValue readWhole(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : doc.isObject() ? QJsonValue(doc.object()) : QJsonValue();
}

// A long list whose first element is `levels` lists one inside the other,
// the rest two long strings: the reader's nesting limit falls inside one
// piece, wherever the list stands.
QByteArray deepList(int levels)
{
    const QByteArray text(136000, 'x');
    return "[" + QByteArray(levels, '[') + QByteArray(levels, ']') + ",\"" + text + "\",\"" + text + "\"]";
}

bool isJson(const QByteArray &text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError;
}

} // namespace

class TestJsonBody : public QObject
{
    Q_OBJECT
private slots:
    void longBodiesReadAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("inPieces");
        const QByteArray list = longList();
        QTest::newRow("a list alone") << list << true;
        QTest::newRow("a page in its envelope")
            << q("{'Result':1,'Message':'ok','Data':{'Page':1,'WeiBos':") + list + q(",'Total':8000}}") << true;
        QTest::newRow("the list first, blanks around") << "{ \"WeiBos\" :\n" + list + " , \"Result\" : 1 }" << true;
        QTest::newRow("a short list beside a long text")
            << q("{'Note':'") + QByteArray(400000, 'x') + q("','WeiBos':[1,2,3]}") << false;
        // Two keys for one list: which one counts is the whole reading's call.
        QTest::newRow("the list's key twice") << q("{'WeiBos':") + list + q(",'WeiBos':[]}") << false;
        QTest::newRow("the list's key spelled with an escape")
            << q("{'WeiBos':") + list + q(",'Wei\\u0042os':[7]}") << false;
        QTest::newRow("an escaped key beside the list") << q("{'a\\'b':1,'WeiBos':") + list + "}" << false;
        QTest::newRow("a key that is not ASCII") << q("{'列表':") + list + "}" << false;
        QByteArray trailingComma = list;
        trailingComma.insert(trailingComma.size() - 2, ",");
        QTest::newRow("a comma after the last element") << trailingComma << false;
        QTest::newRow("an empty element") << QByteArray(list).replace(" ,\n\t", ",,") << false;
        QTest::newRow("two elements without a comma") << QByteArray(list).replace(" ,\n\t", " ") << false;
        QTest::newRow("a bracket of the wrong kind in an element")
            << QByteArray(list).replace(q("{'a':[]}"), q("{'a':[}]")) << false;
        QTest::newRow("a string never closed") << "[\"" + list << false;
        QTest::newRow("text after the envelope") << q("{'WeiBos':") + list + "} x" << false;
        QTest::newRow("an envelope not closed") << q("{'WeiBos':") + list << false;
        QTest::newRow("a list that is not in the envelope's place") << q("{'WeiBos' ") + list + "}" << false;
        // The reader takes 1,024 levels of nesting, counted from the top.
        QTest::newRow("a list alone, nested to the limit") << deepList(1023) << true;
        QTest::newRow("a list alone, nested past the limit") << deepList(1024) << false;
        QTest::newRow("a page, nested to the limit") << q("{'L':") + deepList(1022) + "}" << true;
        QTest::newRow("a page, nested past the limit") << q("{'L':") + deepList(1023) + "}" << false;
        QTest::newRow("a page two envelopes deep, nested past the limit")
            << q("{'Result':1,'Data':{'L':") + deepList(1022) + "}}" << false;
    }

    // The pieces give exactly the whole reading's value, or decline; the
    // body is read the same either way.
    void longBodiesReadAsAWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, inPieces);
        QVERIFY(text.size() > net::JsonBody::kLongBytes);

        QJsonValue pieces;
        QCOMPARE(net::JsonBody::parseInPieces(text, pieces), inPieces);
        if (inPieces)
            QCOMPARE(pieces, readWhole(text));

        QJsonValue read;
        QCOMPARE(net::JsonBody::parse(text, read), isJson(text));
        if (isJson(text))
            QCOMPARE(read, readWhole(text));
    }

    void shortAndScalarBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty") << QByteArray() << true << QJsonValue();
        QTest::newRow("blank") << QByteArray(" \n") << true << QJsonValue();
        QTest::newRow("a number") << QByteArray(" 42 ") << true << QJsonValue(42);
        QTest::newRow("a string") << QByteArray(q("'ok'")) << true << QJsonValue("ok");
        QTest::newRow("an object") << QByteArray(q("{'Result':1}")) << true << QJsonValue(QJsonObject{{"Result", 1}});
        QTest::newRow("a list") << QByteArray("[1, 2]") << true << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("not JSON") << QByteArray("<html>") << false << QJsonValue();
        QTest::newRow("two values") << QByteArray("1 2") << false << QJsonValue();
    }

    void shortAndScalarBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QJsonValue, value);
        QJsonValue read(QJsonValue::Undefined);
        QCOMPARE(net::JsonBody::parse(body, read), ok);
        if (ok)
            QCOMPARE(read, value);
    }
};

ZELVARA_TEST(TestJsonBody)
#include "tst_JsonBody.moc"
