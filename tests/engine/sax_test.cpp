/*
 * Feeds small and very large XML documents to the SAX parser and compares the events it reports
 * with the expected ones. A delegate turns each callback into a line of text, one helper runs a
 * document through a parser of its own, and another keeps just the text lines. The parser has to
 * be initialised with UTF-8 before it will parse, and the delegate is set before the events are
 * wanted. The last test reads a file by relative name through the shared file utilities.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SaxParser.h"
#include "support/TestEnv.h"

namespace {

// Writes each event as one line: "<name k=v>", "</name>", "text:...".
class EventLog : public engine::SaxDelegate {
public:
    void startElement(const char* name, const char** attrs) override {
        std::string e = std::string("<") + name;
        // The attributes come as one flat list of names and values ended by a null, hence the step
        // of two: {"a", "x", "b", "y", null} adds " a=x b=y". A null list adds nothing.
        for (const char** a = attrs; a && *a; a += 2) e += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(e + ">");
    }
    void endElement(const char* name) override { events.push_back(std::string("</") + name + ">"); }
    void textHandler(const char* text, std::size_t len) override {
        // Built from the pointer and the length, so the text need not end in a zero byte.
        events.push_back("text:" + std::string(text, len));
    }
    std::vector<std::string> events;
};

// Returns whatever was reported, also when the parse fails; the caller learns of the failure only
// through `ok`.
std::vector<std::string> parse(const std::string& doc, bool* ok = nullptr) {
    engine::SaxParser parser;
    EventLog log;
    EXPECT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&log);
    bool result = parser.parse(doc.data(), doc.size());
    if (ok) *ok = result;
    return log.events;
}

// Searching backwards from position 0 matches only at the start of the line, and 5 is the length
// of "text:". So "text:one" gives "one" and "<b>" is left out.
std::vector<std::string> texts(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.rfind("text:", 0) == 0) out.push_back(e.substr(5));
    return out;
}

}  // namespace

TEST(SaxParser, EachTextRunArrivesWholeAndBlankRunsNotAtAll) {
    struct Case {
        const char* what;
        std::string doc;
        std::vector<std::string> texts;
    };
    const std::string longRun(200000, 'x');
    // A run goes from one tag to the next: entities, CDATA and comments do not end it, and XML
    // turns "\r\n" into "\n". A run of nothing but white space is dropped, yet " 7 " keeps its
    // spaces.
    const std::vector<Case> cases = {
        {"entities split expat's text",
         "<r><a>x &amp; y &lt;z&gt; &#20013;&#x6587;</a></r>",
         {"x & y <z> 中文"}},
        {"line ends split it too", "<r><a>one\ntwo\r\nthree</a></r>", {"one\ntwo\nthree"}},
        {"CDATA and comments inside a run",
         "<r><a>pre<![CDATA[<raw>]]>mid<!-- c -->post</a></r>",
         {"pre<raw>midpost"}},
        {"a run longer than expat's buffer", "<r><a>" + longRun + "</a></r>", {longRun}},
        {"spaces around a value are kept", "<r>\n  <a> 7 </a>\n\t</r>", {" 7 "}},
        {"a blank run between tags is not reported", "<r>\n   \n<a/>\r\n\t<b></b>  </r>", {}},
        {"text around a child is two runs", "<r>one<b/>two</r>", {"one", "two"}},
        {"UTF-8 whatever the document declares",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>糖果</r>",
         {"糖果"}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(texts(parse(c.doc, &ok)), c.texts) << c.what;
        // Needed beside the text check: the blank case expects no text at all, which a parse that
        // failed at once would also give.
        EXPECT_TRUE(ok) << c.what;
    }
}

TEST(SaxParser, ARunCutByTheFeedingSliceArrivesWhole) {
    // Documents beyond one feeding slice (1 MiB) reach expat in pieces; a run across the cut
    // must still be one event.
    const std::string run(3 * 1024 * 1024 + 17, 'y');
    // The run is 3145745 bytes long and starts at byte 6, so the cuts at 1, 2 and 3 MiB all fall
    // inside it.
    auto got = texts(parse("<r><a>" + run + "</a></r>"));
    // Stops the test here on a wrong count, since the next line reads the first element.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), run.size());
}

TEST(SaxParser, EventsComeInDocumentOrderWithDecodedAttributes) {
    // Either kind of quote may enclose a value, and entities inside are decoded: the log adds no
    // quotes of its own, so the one in a=x"y comes from &quot;.
    auto events = parse("<root v=\"1\"><Data a=\"x&quot;y\" b='&amp;'>t</Data></root>");
    const std::vector<std::string> expected = {"<root v=1>", "<Data a=x\"y b=&>", "text:t",
                                               "</Data>", "</root>"};
    EXPECT_EQ(events, expected);
}

TEST(SaxParser, FailuresAreReported) {
    engine::setLogToStderr(false);
    const std::vector<std::string> bad = {
        "", "<r>", "<r></s>", "no xml at all", "<r>&bogus;</r>", std::string("<r>\xff\xfe</r>")};
    for (const std::string& doc : bad) {
        // Starts as true, so the check below passes only if the parse itself reported false.
        bool ok = true;
        parse(doc, &ok);
        EXPECT_FALSE(ok) << doc;
    }
    // One parser goes through the whole sequence: refused before init, refused after a failed
    // init, and working again after a good one.
    engine::SaxParser parser;
    EventLog log;
    parser.setDelegator(&log);
    EXPECT_FALSE(parser.parse("<r/>", 4)) << "not initialised";
    for (const char* enc : {"ISO-8859-1", "UTF-16", ""}) EXPECT_FALSE(parser.init(enc)) << enc;
    EXPECT_FALSE(parser.init(nullptr));
    EXPECT_FALSE(parser.parse("<r/>", 4)) << "a failed init leaves it unusable";
    EXPECT_TRUE(parser.init("UTF-8"));
    EXPECT_TRUE(parser.parse("<r/>", 4));
}

TEST(SaxParser, ParsesAFileFoundThroughTheSearchPaths) {
    engine::setLogToStderr(false);
    const std::string dir = testenv::makeTempDir("sax");
    std::filesystem::create_directories(dir + "/xml");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // parser opens it.
    std::ofstream(dir + "/xml/t.xml") << "<r><a>file &amp; text</a></r>";
    engine::FileUtils::getInstance().setAssetRoot(dir);
    engine::SaxParser parser;
    EventLog log;
    ASSERT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&log);
    // A single string is taken as a file name, while the form with pointer and length takes the
    // document itself.
    EXPECT_TRUE(parser.parse(std::string("xml/t.xml")));
    EXPECT_EQ(texts(log.events), std::vector<std::string>{"file & text"});
    EXPECT_FALSE(parser.parse(std::string("xml/missing.xml")));
}
