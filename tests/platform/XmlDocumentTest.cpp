/*
 * Pins how XML travels from bytes or text into a pugixml tree and back out again. Input goes in
 * through loadBytes, loadXML, load or loadInto; the tests then read the tree with text, attribute
 * and the select functions, or compare what bytes and save give. Output is UTF-8 and its
 * declaration names no encoding, so a document read in another encoding does not come back with
 * the same bytes. A failed load leaves an empty tree and a filled parseError. Tests that reuse one
 * document count on the next load to replace both, and tests that need files make a temporary
 * folder of their own.
 */
#include "platform/XmlDocument.h"
#include "NamedPipe.h"

#include "TableRows.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Literals with characters such as é or € are read as UTF-8, so this source file has to stay saved
// in UTF-8 for the expectations to hold.
QString expectedText(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(XmlDocument, AProgramFileComesBackByteForByte)
{
    // The history and archive shape: the declaration in single quotes, no white space added.
    const QByteArray file = "<?xml version='1.0'?>\n<vtx version=\"1.0\"><item><title>A &amp; B</title>"
                            "<link urlkey=\"k\" urltime=\"14:05:03\" toolbar=\"1\" adressbar=\"0\" type=\"\">"
                            "http://a/b c</link></item></vtx>";
    XmlDocument document;
    ASSERT_TRUE(document.loadBytes(file));
    // A comparison of raw bytes catches what a comparison of trees would miss: "&amp;" has to be
    // escaped again, the empty type attribute kept, the blank in "b c" left alone, and the quotes
    // kept as they were, single in the declaration and double in the elements.
    EXPECT_EQ(document.bytes(), file);
}

TEST(XmlDocument, TheDeclarationIsAnInstructionWithoutEncoding)
{
    // Each row is input, then expected output. The encoding is dropped because the output is UTF-8
    // whatever came in; standalone stays, the quotes become single, and a newline follows the
    // declaration. A document without a declaration is not given one.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "<?xml version='1.0'?>\n<a/>"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><a/>",
         "<?xml version='1.0' standalone='yes'?>\n<a/>"},
        {"<a/>", "<a/>"},
    };
    forEachRow(cases, [&](const auto& row) {
        const auto& [in, out] = row;
        XmlDocument document;
        ASSERT_TRUE(document.loadBytes(in)) << in.toStdString();
        EXPECT_EQ(document.bytes(), out) << in.toStdString();
        // pugixml has a node type of its own for declarations, node_declaration. The document
        // holds the declaration as a processing instruction instead, so code that looks for it in
        // the tree has to ask for node_pi.
        EXPECT_EQ(document.document().first_child().type(),
                  in.startsWith("<?") ? pugi::node_pi : pugi::node_element);
    });
}

TEST(XmlDocument, EveryDocumentItSavesLoadsAgainAsItWas)
{
    // Declarations the parser accepts in forms single quotes cannot hold, instructions whose
    // names only begin like one, and text beside the document element.
    const QByteArray cases[] = {
        "<?xml version=\"1.0\" standalone=\"it's\"?><a/>",
        "<?xml version=\"'\"?><a/>",
        "x<?xmlQ encoding=\"bogus\"?><a/>",
        "<?xmlQ encoding=\"bogus\"?><a/>",
        "<?xml version=\"&apos;&quot;\"?><a/>",
        "<?xml version='?&gt;' standalone='a&amp;b&lt;c'?><a/>",
        "<?xml version='a&#9;b&#10;c&#13;'?><a/>",
        "<?xml version='1.0'?>\n<a/>trailing &amp; text",
        "  <?xml version='1.0'?><a/>",
        "<?xml?><a/>",
        "<?xml version='1' version='2'?><a/>",
        "<a/><?xml version=\"it's\"?>",
        "<![CDATA[x]]><a/>",
        // Text inside a value names no encoding, before or after a leading blank.
        " <?xml i=' encoding=\"S\"'?><t/>",
        "<?xml i=' encoding=\"S\"'?><t/>",
        "\n<?xml version='1.0' encoding='ISO-8859-1'?><t>caf\xe9</t>",
        // A byte-order mark, then the character U+FEFF: in UTF-16 and in UTF-8.
        QByteArray::fromHex("fffefffe3c0072002f003e00"),
        QByteArray::fromHex("efbbbfefbbbf3c722f3e"),
        // A UTF-8 mark, then bytes kept as text that would read as a UTF-16 mark.
        QByteArray::fromHex("efbbbffeff3c722f3e"),
        QByteArray::fromHex("efbbbfff3c722f3e"),
        // U+FEFF before a pseudo-attribute's name: a name of its own, no encoding.
        "\n<?xml \xef\xbb\xbf"
        "encoding=\"me\"?>\n<rt/>o\n",
    };
    forEachRow(cases, [&](const QByteArray& in) {
        XmlDocument first;
        ASSERT_TRUE(first.loadBytes(in)) << in.toStdString();
        // The first save may differ from the input, since it can drop an encoding, change quotes
        // or add a newline. What must hold is that saving is stable: the saved bytes load again
        // and a second save gives exactly the same bytes. That is why the comparison is with
        // "saved" and not with "in".
        const QByteArray saved = first.bytes();
        XmlDocument second;
        ASSERT_TRUE(second.loadBytes(saved)) << saved.toStdString() << " from " << in.toStdString() << ": "
                                             << second.parseError().reason.toStdString();
        EXPECT_EQ(second.bytes(), saved) << in.toStdString();
    });

    XmlDocument document;
    ASSERT_TRUE(document.loadBytes("<?xml version=\"1.0\" standalone=\"it's\"?><a/>"));
    // Quotes are chosen for each value: the version goes into single quotes, while "it's" holds an
    // apostrophe and so goes into double quotes. Single quotes there would end the value after
    // "it" and make the file unreadable.
    EXPECT_EQ(document.bytes(), QByteArray("<?xml version='1.0' standalone=\"it's\"?>\n<a/>"));
    // Text beside the document element is kept, not dropped.
    ASSERT_TRUE(document.loadBytes("x<?xmlQ encoding=\"bogus\"?><a/>"));
    // The name xmlQ only begins like a declaration's, so this is an ordinary instruction. Its
    // encoding="bogus" is content: it is neither looked up when loading nor removed when saving,
    // and the double quotes stay as well.
    EXPECT_EQ(document.bytes(), QByteArray("x<?xmlQ encoding=\"bogus\"?>\n<a/>"));
    // Text beginning with the character U+FEFF is written behind a mark, which a reader drops
    // in its place; a document beginning otherwise gets none.
    ASSERT_TRUE(document.loadBytes(QByteArray::fromHex("fffefffe3c0072002f003e00")));
    // The input's first two bytes are the UTF-16 mark and are consumed; the next two are the
    // character and stay as text. In UTF-8 both have the form EF BB BF, so the output begins with
    // it twice: once as the mark for a reader to drop, once as the text itself. With a single one,
    // the next load would lose the character.
    EXPECT_EQ(document.bytes(), QByteArray::fromHex("efbbbfefbbbf") + "<r/>");
    EXPECT_STREQ(document.document().first_child().value(), "\xef\xbb\xbf");
    EXPECT_EQ(XmlDocument::text(document.document()), QString(QChar(0xFEFF)));
    ASSERT_TRUE(document.loadBytes(QByteArray::fromHex("efbbbf") + "<r>\xef\xbb\xbf</r>"));
    // Here the mark at the start of the file is dropped for good, because the document begins with
    // "<". The same three bytes inside the element are text and are kept.
    EXPECT_EQ(document.bytes(), QByteArray("<r>\xef\xbb\xbf</r>"));
    // Without an element there is still no document.
    for (const QByteArray& in :
         {QByteArray("text"), QByteArray("<!--c-->\n"), QByteArray("<?xml version='1.0'?>")}) {
        // Each of the three inputs is readable as far as it goes: a text, a comment, a lone
        // declaration. Keeping text beside the element must not turn such input into a document,
        // so the load has to fail with this reason.
        EXPECT_FALSE(document.loadBytes(in)) << in.toStdString();
        EXPECT_EQ(document.parseError().reason, "No document element found");
    }
}

TEST(XmlDocument, TheEncodingOfFileBytesIsHonouredAndATextIsTakenAsItIs)
{
    // A feed in Latin-1: its bytes are decoded by the declaration; saved, it is UTF-8.
    XmlDocument latin;
    // The byte E9 is é in Latin-1 but no valid UTF-8 by itself. The text comes out right only if
    // the declaration is read before the bytes are decoded, and the save then writes the two bytes
    // C3 A9 and leaves the encoding out.
    ASSERT_TRUE(latin.loadBytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>caf\xe9</t>"));
    EXPECT_EQ(XmlDocument::text(latin.documentElement()), expectedText("café"));
    EXPECT_EQ(latin.bytes(), QByteArray("<?xml version='1.0'?>\n<t>caf\xc3\xa9</t>"));

    // A text is already characters: a declaration naming another encoding changes nothing.
    XmlDocument text;
    // The euro sign does not exist in ISO-8859-1. If loadXML obeyed the declaration as loadBytes
    // does, the text could not come through, so this character shows that the declared encoding is
    // ignored for a QString.
    ASSERT_TRUE(text.loadXML(expectedText("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>café €</t>")));
    EXPECT_EQ(XmlDocument::text(text.documentElement()), expectedText("café €"));
}

TEST(XmlDocument, EveryDeclaredEncodingTheSystemKnowsIsHonoured)
{
    // UTF-16 little-endian with its byte-order mark.
    const QString utf16Text =
        QString::fromUtf8("<?xml version='1.0' encoding='UTF-16'?><t>\xc3\xa9\xe2\x82\xac</t>");
    // utf16() gives 16-bit units in the byte order of the machine, and size() counts units, hence
    // the factor two. The mark in front says little-endian, so the row describes its bytes
    // correctly on a little-endian machine.
    const QByteArray utf16 =
        QByteArray::fromHex("fffe") +
        QByteArray(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    // The names come in mixed case and as the alias cp1252, so the lookup has to accept both. The
    // byte 80 is the euro sign in Windows-1252 and a control character in Latin-1, which tells
    // apart two encodings that agree on é.
    const struct
    {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"<?xml version='1.0' encoding='UTF-8'?><t>caf\xc3\xa9 \xe2\x82\xac</t>", "café €"},
        {"<?xml version='1.0' encoding='us-ascii'?><t>plain</t>", "plain"},
        {"<?xml version='1.0' encoding='iso-8859-1'?><t>caf\xe9</t>", "café"},
        {"<?xml version='1.0' encoding='Windows-1252'?><t>\x80 \x93q\x94 caf\xe9</t>", "€ “q” café"},
        {"<?xml version=\"1.0\" encoding=\"cp1252\" ?><t>\x80</t>", "€"},
        {"<?xml version='1.0' encoding='KOI8-R'?><t>\xf0\xd2\xc9</t>", "При"},
        {utf16, "é€"},
    };
    forEachRow(cases, [&](const auto& c) {
        XmlDocument document;
        ASSERT_TRUE(document.loadBytes(c.bytes)) << c.text << document.parseError().reason.toStdString();
        EXPECT_EQ(XmlDocument::text(document.documentElement()), QString::fromUtf8(c.text)) << c.text;
    });

    XmlDocument unknown;
    // An unknown encoding is refused even though the rest is plain ASCII and could be read. The
    // reason quotes the name as the file wrote it, so the user can see what was asked for.
    EXPECT_FALSE(unknown.loadBytes("<?xml version='1.0' encoding='x-no-such-code'?><t/>"));
    EXPECT_EQ(unknown.parseError().reason, "The encoding \"x-no-such-code\" is not supported.");
}

// Feeds and day files on disk whose declaration follows white space, or holds its
// pseudo-attributes in any of the forms XML allows: the encoding is honoured, and the file saved
// from them is UTF-8 with the declaration first, which reads back as the same text.
TEST(XmlDocument, TheDeclarationIsReadAsXmlReadsItAfterLeadingWhiteSpace)
{
    const struct
    {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<rss><title>Caf\xe9 M\xfcller</title></rss>",
         "Caf\xc3\xa9 M\xc3\xbcller"},
        {"\r\n<?xml version='1.0' encoding='iso-8859-1'?><rss><title>Caf\xe9 M\xfcller</title></rss>",
         "Caf\xc3\xa9 M\xc3\xbcller"},
        {" \t\n <?xml version='1.0' encoding='windows-1252'?><t>\x93"
         "Caf\xe9\x94 \x80</t>",
         "\xe2\x80\x9c"
         "Caf\xc3\xa9\xe2\x80\x9d \xe2\x82\xac"},
        // White space around "=", either quote, any order the parser takes.
        {"<?xml version = \"1.0\"\n encoding\t=\t'ISO-8859-1' standalone=\"yes\" ?><t>caf\xe9</t>",
         "caf\xc3\xa9"},
        {"<?xml version='1.0' standalone='no' encoding=\"iso-8859-1\"?><t>caf\xe9</t>", "caf\xc3\xa9"},
        // An encoding written inside another value is that value's text, not the encoding.
        {"<?xml version='1.0' note=\"encoding='koi8-r'\" encoding='iso-8859-1'?><t>caf\xe9</t>",
         "caf\xc3\xa9"},
        {"<?xml version='1.0' note=' encoding=\"latin1\"'?><t>caf\xc3\xa9</t>", "caf\xc3\xa9"},
        {" <?xml i=' encoding=\"S\"'?><t>x</t>", "x"},
    };
    // The rows share one folder and the same two file names. Each row overwrites feed.xml and
    // saved.xml, so what a row reads back is its own file as long as the write and the save before
    // it succeeded.
    QTemporaryDir dir;
    forEachRow(cases, [&](const auto& c) {
        const QString path = dir.filePath("feed.xml");
        writeFile(path, c.bytes);
        XmlDocument document;
        ASSERT_TRUE(document.load(path))
            << c.bytes.toStdString() << ": " << document.parseError().reason.toStdString();
        EXPECT_EQ(XmlDocument::text(document.documentElement()), QString::fromUtf8(c.text))
            << c.bytes.toStdString();

        const QString saved = dir.filePath("saved.xml");
        // save returns the reason of a failure as text, so an empty result is success. The file is
        // then loaded by a second document, which keeps the check from reading the tree that is
        // still in memory.
        ASSERT_TRUE(document.save(saved).isEmpty());
        XmlDocument again;
        ASSERT_TRUE(again.load(saved)) << readAll(saved).toStdString();
        EXPECT_EQ(XmlDocument::text(again.documentElement()), QString::fromUtf8(c.text))
            << readAll(saved).toStdString();
        // XML takes a declaration only at the very start of a file. Several inputs have white
        // space in front of theirs, and it must be gone from the saved file, or a stricter reader
        // would refuse it.
        EXPECT_TRUE(readAll(saved).startsWith("<?xml ")) << readAll(saved).toStdString();
    });

    XmlDocument feed;
    ASSERT_TRUE(feed.loadBytes(cases[0].bytes));
    // The newline before the declaration is gone, and the one between declaration and rss is there
    // once: the newline the save writes does not add to the one the input had.
    EXPECT_EQ(feed.bytes(),
              QByteArray("<?xml version='1.0'?>\n<rss><title>Caf\xc3\xa9 M\xc3\xbcller</title></rss>"));
}

// A reader that parses with options of its own reads the encoding by the same rule as a
// document does, and fails where a document fails.
TEST(XmlDocument, AReaderWithItsOwnOptionsReadsTheEncodingAlike)
{
    const QByteArray cases[] = {
        "\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<t>Caf\xe9</t>",
        "<?xml version='1.0' encoding='windows-1252'?><t>\x93q\x94 \x80</t>",
        "<?xml version='1.0' note=' encoding=\"latin1\"'?><t>caf\xc3\xa9</t>",
        "<?xml version='1.0'?><t>caf\xc3\xa9</t>",
        QByteArray::fromHex("fffe") + QByteArray::fromHex("3c0074003e00e900ac203c002f0074003e00"),
        "<t>caf\xc3\xa9</t>",
    };
    forEachRow(cases, [&](const QByteArray& bytes) {
        XmlDocument document;
        ASSERT_TRUE(document.loadBytes(bytes)) << bytes.toStdString();
        pugi::xml_document own;
        // parse_default leaves out declarations, instructions and comments, unlike the options a
        // document loads with. The encoding therefore has to be found in the bytes themselves; it
        // cannot be looked up in the finished tree.
        const XmlParseError failure = XmlDocument::loadInto(own, bytes, pugi::parse_default);
        EXPECT_TRUE(failure.isEmpty()) << bytes.toStdString() << ": " << failure.reason.toStdString();
        // pugixml's text() gives the first text child alone, while XmlDocument::text gathers the
        // whole subtree. The two can be compared because each row holds one text directly in its
        // element; a row with nested elements would fail here for no good reason.
        EXPECT_EQ(QString::fromUtf8(own.document_element().text().get()),
                  XmlDocument::text(document.documentElement()))
            << bytes.toStdString();
    });

    pugi::xml_document own;
    EXPECT_EQ(
        XmlDocument::loadInto(own, "<?xml version='1.0' encoding='x-no-such-code'?><t/>", pugi::parse_default)
            .reason,
        "The encoding \"x-no-such-code\" is not supported.");
    const XmlParseError cut =
        XmlDocument::loadInto(own, "<?xml version='1.0'?>\n<t>\n<u>", pugi::parse_default);
    EXPECT_FALSE(cut.isEmpty());
    EXPECT_EQ(cut.line, 3);
    // pugixml by itself keeps what it parsed before an error. loadInto has to clear the caller's
    // tree on failure, or t and u would be taken for a document.
    EXPECT_FALSE(own.document_element());
}

TEST(XmlDocument, CommentsInstructionsAndWhiteSpaceAreKept)
{
    const QByteArray in = "<?xml version='1.0'?>\n<!--Vantrel-->\n<?wpl version='1.0'?>\n"
                          "<r>\n  <a> x </a>\n  <!--c--><![CDATA[<raw>]]></r>";
    XmlDocument document;
    ASSERT_TRUE(document.loadBytes(in));
    EXPECT_EQ(document.bytes(), in);
    // The text is put together in document order: a newline and two blanks, then " x ", then a
    // newline and two blanks, then the CDATA content. The three blanks before x are thus two of
    // indentation and one of the element's own. The comment adds nothing.
    EXPECT_EQ(XmlDocument::text(document.documentElement()), expectedText("\n   x \n  <raw>"));
}

TEST(XmlDocument, AParseErrorTellsTheReasonLineAndColumn)
{
    XmlDocument document;
    EXPECT_FALSE(document.loadBytes("<?xml version='1.0'?>\n<vtx>\n  <item></itme>\n</vtx>"));
    EXPECT_FALSE(document.parseError().isEmpty());
    EXPECT_EQ(document.parseError().line, 3);
    // Line and column both count from 1. In "  <item></itme>" the end tag opens at column 9 and
    // its slash stands at 10, so column 11 is the first letter of the name that does not match.
    EXPECT_EQ(document.parseError().column, 11);
    EXPECT_FALSE(document.documentElement());

    // A failed load empties what was there; a good one clears the error.
    ASSERT_TRUE(document.loadBytes("<a/>"));
    EXPECT_TRUE(document.parseError().isEmpty());
    // Empty input is a failure too, not an empty document. It must also remove the element that
    // the good load just before it put there.
    EXPECT_FALSE(document.loadBytes(""));
    EXPECT_FALSE(document.documentElement());
    EXPECT_FALSE(document.parseError().isEmpty());
}

TEST(XmlDocument, EntitiesOfADocumentTypeAreNeverExpanded)
{
    // Nine levels of ten references each would be a thousand million copies if expanded.
    QByteArray bomb = "<!DOCTYPE r [<!ENTITY e0 \"lol\">";
    // Level 0 is the literal "lol" and each later level names the one below it ten times, so e1
    // holds ten references to e0 and e9 ten to e8. The input itself stays small, because only
    // references are written.
    for (int level = 1; level < 10; ++level) {
        bomb += "<!ENTITY e" + QByteArray::number(level) + " \"";
        for (int copy = 0; copy < 10; ++copy)
            bomb += "&e" + QByteArray::number(level - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><r>&e9;</r>";
    XmlDocument document;
    ASSERT_TRUE(document.loadBytes(bomb));
    // The reference comes back as the text it was written as. That shows both that nothing was
    // expanded and that an unknown reference is not a parse error.
    EXPECT_EQ(XmlDocument::text(document.documentElement()), expectedText("&e9;"));

    // An external entity is not fetched either.
    ASSERT_TRUE(document.loadBytes("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"));
    EXPECT_EQ(XmlDocument::text(document.documentElement()), expectedText("&x;"));
    // References that need no document type are still decoded: the predefined names, and
    // characters by decimal or hexadecimal number, where 65 is A and hexadecimal 42 is B.
    ASSERT_TRUE(document.loadBytes("<r>&lt;&amp;&#65;&#x42;</r>"));
    EXPECT_EQ(XmlDocument::text(document.documentElement()), expectedText("<&AB"));
}

// A store's file is its kind of document only with its document element and no deeper than the
// kind allows, measured on every branch, not only the first.
TEST(XmlDocument, AStoresFileIsHeldToItsDocumentElementAndDepth)
{
    // The kind gives the name of the document element and the number of levels allowed, the
    // document element included. store, a and b make three and fit; a c inside b is the fourth and
    // is refused. Texts and comments are not levels.
    const XmlStoreKind kind{"store", 3};
    const std::pair<const char*, const char*> cases[] = {
        {"<store/>", ""},
        {"<!-- a note --><store><key>1</key><key><part>2</part></key></store>", ""},
        {"<store><a><b><c/></b></a></store>", "its elements nest more than 3 levels deep"},
        {"<store><a><b/></a><a/><a><b><c/></b></a></store>", "its elements nest more than 3 levels deep"},
        {"<store><a><b/></a><!-- x --><a>text<b>more</b></a></store>", ""},
        {"<other><store/></other>", "its document element is \"other\", not \"store\""},
    };
    forEachRow(cases, [&](const auto& row) {
        const auto& [content, refusal] = row;
        SCOPED_TRACE(content);
        XmlDocument document;
        ASSERT_TRUE(document.loadXML(QString::fromUtf8(content)))
            << document.parseError().reason.toStdString();
        // kindRefusal judges a tree that is already loaded and leaves it alone. In the fourth row
        // the first branch ends at level 3 and the third reaches level 4, so a check that followed
        // only first children would miss it.
        EXPECT_EQ(XmlDocument::kindRefusal(document.document(), kind), QString::fromUtf8(refusal));
    });

    QTemporaryDir folder;
    const QString path = folder.filePath("store.xml");
    writeFile(path, "<?xml version='1.0'?>\n<store>" + QByteArray("<a>").repeated(100'000) +
                        QByteArray("</a>").repeated(100'000) + "</store>");
    XmlDocument document;
    // The same rule applied while loading from disk, with 100,001 nested elements. The depth has
    // to be measured without a function call for each level, and the refusal has to arrive as an
    // ordinary parse error in the same words as above.
    EXPECT_FALSE(document.load(path, kind));
    EXPECT_EQ(document.parseError().reason, "its elements nest more than 3 levels deep");
    EXPECT_FALSE(document.documentElement()) << "a refused document is left empty";
}

TEST(XmlDocument, AFileIsLoadedAndWhatIsNoFileIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.xml");
    writeFile(good, "<r>x</r>");
    // Opening a pipe that nobody writes to blocks the reader. If load opened it before looking at
    // what kind of file it is, the test would hang here instead of failing.
    const QString fifo = dir.filePath("pipe.xml");
    ASSERT_TRUE(makeNamedPipe(fifo));

    XmlDocument document;
    EXPECT_TRUE(document.load(good));
    EXPECT_EQ(XmlDocument::text(document.documentElement()), expectedText("x"));
    for (const QString& path : {dir.filePath("missing.xml"), dir.path(), fifo}) {
        EXPECT_FALSE(document.load(path)) << path.toStdString();
        EXPECT_FALSE(document.parseError().isEmpty());
        // The good file was loaded into this same document first, so an empty tree here also shows
        // that a refused path removes the document loaded before it.
        EXPECT_FALSE(document.documentElement());
    }
}

TEST(XmlDocument, SaveReplacesTheFileWholeOrReportsWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xml");
    writeFile(path, "old content");
    XmlDocument document;
    document.document().append_child("vtx").append_attribute("version") = "1.0";
    // The order matters: the declaration becomes the first child, and the comment is then inserted
    // after the first child. Without the declaration in front, the comment would land behind vtx.
    document.prependDeclaration();
    document.document()
        .insert_child_after(pugi::node_comment, document.document().first_child())
        .set_value("c");

    EXPECT_EQ(document.save(path), QString());
    EXPECT_EQ(readAll(path), QByteArray("<?xml version='1.0'?>\n<!--c-->\n<vtx version=\"1.0\"/>"));
    EXPECT_FALSE(document.save(dir.filePath("no/such/folder/out.xml")).isEmpty());
    // After one save that worked and one that failed, out.xml is still the single file in the
    // folder, so neither save may leave a temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.xml"});
}

TEST(XmlDocument, TextsAndAttributesGoInEscapedAndComeBackUnchanged)
{
    // A text or value that begins with U+FEFF keeps it: in a document it is a character.
    XmlDocument marked;
    ASSERT_TRUE(marked.loadBytes("<t a='\xef\xbb\xbfv'>\xef\xbb\xbfx<u/>\xef\xbb\xbfy</t>"));
    const QString mark(QChar(0xFEFF));
    EXPECT_EQ(XmlDocument::attribute(marked.documentElement(), "a"), mark + "v");
    EXPECT_EQ(XmlDocument::text(marked.documentElement()), mark + "x" + mark + "y");
    // text() takes a text node as well as an element. Here the first child of t is the text before
    // u, so the part after u is not included.
    EXPECT_EQ(XmlDocument::text(marked.documentElement().first_child()), mark + "x");

    const QString value = expectedText("a & b < c > \"d\" 'e' é €");
    XmlDocument document;
    pugi::xml_node root = document.document().append_child("r");
    root.append_attribute("first") = "1";
    // The attribute exists already, so its value is replaced where it stands; "second" does not
    // exist and is added behind it. The check of first_attribute below relies on that order.
    XmlDocument::setAttribute(root, "first", value);
    XmlDocument::setAttribute(root, "second", "2");
    pugi::xml_node child = root.append_child("c");
    child.append_child("old");
    // setText replaces the whole content of the element, child elements included: "old" must be
    // gone after the reload.
    XmlDocument::setText(child, value);

    XmlDocument reread;
    ASSERT_TRUE(reread.loadBytes(document.bytes()));
    const pugi::xml_node again = reread.documentElement();
    EXPECT_STREQ(again.first_attribute().name(), "first");
    EXPECT_EQ(XmlDocument::attribute(again, "first"), value);
    EXPECT_EQ(XmlDocument::attribute(again, "second"), expectedText("2"));
    // A missing attribute reads as an empty string. QString compares null and empty as equal, so
    // this does not tell a missing attribute from an empty one.
    EXPECT_EQ(XmlDocument::attribute(again, "none"), QString());
    EXPECT_EQ(XmlDocument::text(again.child("c")), value);
    EXPECT_FALSE(again.child("c").child("old"));
}

TEST(XmlDocument, QueriesSelectInDocumentOrderFromTheirContext)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadBytes("<vtx><item idinfo=\"2\"><link urlkey=\"b\">B</link></item>"
                                   "<folder><item idinfo=\"1\"><link urlkey=\"a\">A</link></item></folder>"
                                   "<item idinfo=\"3\"><link urlkey=\"a\">C</link></item></vtx>"));
    const auto texts = [](const QList<pugi::xml_node>& nodes) {
        QStringList found;
        for (const pugi::xml_node& node : nodes)
            found << XmlDocument::text(node);
        return found;
    };
    // The query goes through the whole document, so the item inside folder counts as well. A comes
    // before C because that is their order in the document, whatever order the evaluation finds
    // them in.
    EXPECT_EQ(texts(document.selectNodes("//item/link[@urlkey = 'a']")), (QStringList{"A", "C"}));
    EXPECT_EQ(texts(document.selectNodes("//item")), (QStringList{"B", "A", "C"}));
    // A relative query starts at the node handed in and here reaches its direct children. The item
    // with text A lies inside folder and is therefore left out.
    EXPECT_EQ(texts(document.selectNodes("item", document.documentElement())), (QStringList{"B", "C"}));
    EXPECT_EQ(XmlDocument::text(document.selectSingleNode("//item[@idinfo='3']")), expectedText("C"));
    EXPECT_EQ(XmlDocument::text(document.selectSingleNode("//link[@urlkey='a']")), expectedText("A"));
    EXPECT_FALSE(document.selectSingleNode("//item[@idinfo='9']"));

    // A query that does not compile, or that selects attributes, gives nothing.
    EXPECT_TRUE(document.selectNodes("//item[").isEmpty());
    EXPECT_FALSE(document.selectSingleNode("//item["));
    // In an XPath result an attribute is not a node of the tree, so there is nothing to put into a
    // list of nodes, and the list stays empty instead of holding null nodes.
    EXPECT_TRUE(document.selectNodes("//@urlkey").isEmpty());
}

TEST(XmlDocument, TheTextOfADeepDocumentIsReadWithoutRecursion)
{
    // One function call per level would need 200,000 stack frames, more than a usual stack can be
    // relied on to hold. The walk has to move along the tree's own links instead.
    constexpr int depth = 200000;
    QByteArray deep;
    for (int level = 0; level < depth; ++level)
        deep += "<a>";
    deep += "x";
    for (int level = 0; level < depth; ++level)
        deep += "</a>";
    XmlDocument document;
    ASSERT_TRUE(document.loadBytes(deep));
    EXPECT_EQ(XmlDocument::text(document.document()), expectedText("x"));
}
