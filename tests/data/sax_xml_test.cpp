/*
 * Checks how an XML document becomes a list of records, one for each element of a chosen name, and
 * that unreadable input gives a null reader. The table test parses from memory through a helper
 * that copies the records out and then drains the autorelease pool. The other two look at the
 * pool's hold on a reader and at real files under a temporary asset root. The pool is shared by
 * the whole process, so no reader may be touched after a drain.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/SaxXml.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "support/TestEnv.h"

namespace {

using Records = std::vector<SaxXml::Record>;

// EXPECT rather than ASSERT, because a failing ASSERT can only return from a void function; a null
// reader therefore goes on to give an empty list.
Records read(const std::string& doc) {
    SaxXml* reader = SaxXml::parserWithBuffer(doc.data(), doc.size(), "Data");
    EXPECT_NE(reader, nullptr) << doc;
    // A copy, taken while the reader is still alive: the drain below lets go of it.
    Records out = reader ? reader->getRecords() : Records();
    engine::AutoreleasePool::instance().drain();
    return out;
}

}  // namespace

TEST(SaxXml, RecordShapes) {
    struct Case {
        const char* what;
        std::string doc;
        Records expected;
    };
    // One brace group per record, so {{}, {}} means two records without fields, not an empty list.
    const std::vector<Case> cases = {
        {"records in file order, each with its fields",
         "<Root><Data><C_Id>1</C_Id><C_Name>one</C_Name></Data>"
         "<Data><C_Id>2</C_Id><C_Name>two</C_Name></Data>"
         "<Data><C_Id>3</C_Id><C_Name>three</C_Name></Data></Root>",
         {{{"C_Id", "1"}, {"C_Name", "one"}},
          {{"C_Id", "2"}, {"C_Name", "two"}},
          {{"C_Id", "3"}, {"C_Name", "three"}}}},
        {"a repeated field keeps the later text",
         "<Root><Data><P_Time>60</P_Time><P_Time>90</P_Time></Data></Root>",
         {{{"P_Time", "90"}}}},
        {"spaces in a value are kept",
         "<Root><Data><P_Time> 7 </P_Time></Data></Root>",
         {{{"P_Time", " 7 "}}}},
        {"an empty record", "<Root><Data/><Data>\n  </Data></Root>", {{}, {}}},
        {"attributes of the record element count in the first record only",
         "<Root><Data S_Id=\"1\" S_Mark=\"m\"/><Data S_Id=\"2\" S_Mark=\"n\"/></Root>",
         {{{"S_Id", "1"}, {"S_Mark", "m"}}, {}}},
        {"attributes of a field element are fields too",
         "<Root><Data><S_Path S_Mark=\"loud\">sounds/pop.wav</S_Path></Data>"
         "<Data><S_Path S_Mark=\"soft\">b.wav</S_Path></Data></Root>",
         {{{"S_Path", "sounds/pop.wav"}, {"S_Mark", "loud"}},
          {{"S_Path", "b.wav"}, {"S_Mark", "soft"}}}},
        {"a value split by expat arrives whole",
         "<Root><Data><P_Name>Sugar &amp; Spice &#x2764;\nline two</P_Name></Data></Root>",
         {{{"P_Name", "Sugar & Spice \u2764\nline two"}}}},
        {"text outside a field lands under its element",
         "<Root>loose<Data>inside<C_Id>4</C_Id></Data></Root>",
         {{{"Root", "loose"}, {"Data", "inside"}, {"C_Id", "4"}}}},
        {"records at any depth; the root's attributes are ignored",
         "<Root version=\"2\"><Group><Data><C_Id>5</C_Id></Data></Group></Root>",
         {{{"C_Id", "5"}}}},
        {"Chinese texts",
         "<根><Data><P_Name>第一关</P_Name></Data></根>",
         {{{"P_Name", "第一关"}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.doc), c.expected) << c.what;
}

TEST(SaxXml, AReaderLivesUntilTheEndOfTheTick) {
    const std::string doc = "<Root><Data><C_Id>1</C_Id></Data></Root>";
    SaxXml* reader = SaxXml::parserWithBuffer(doc.data(), doc.size(), "Data");
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::instance().contains(reader));
    // The pool's reference is the only one, so code that wants the reader beyond the tick has to
    // take its own.
    EXPECT_EQ(reader->getReferenceCount(), 1u);
    engine::AutoreleasePool::instance().drain();
}

TEST(SaxXml, FilesAndFailures) {
    engine::setLogToStderr(false);
    const std::string dir = testenv::makeTempDir("saxxml");
    std::filesystem::create_directories(dir + "/xml");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before anything parses them.
    std::ofstream(dir + "/xml/ok.xml") << "<Root><Data><C_Id>0</C_Id></Data></Root>";
    std::ofstream(dir + "/xml/broken.xml") << "<Root><Data><C_Id>0</C_Id></Root>";
    std::ofstream(dir + "/xml/empty.xml") << "";
    engine::FileUtils::getInstance().setAssetRoot(dir);

    SaxXml* ok = SaxXml::parserWithFile("xml/ok.xml", "Data");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getRecords(), Records({{{"C_Id", "0"}}}));
    // No file, a Data still open when Root closes, and zero bytes all look the same to the caller:
    // a null pointer.
    for (const char* file : {"xml/missing.xml", "xml/broken.xml", "xml/empty.xml"})
        EXPECT_EQ(SaxXml::parserWithFile(file, "Data"), nullptr) << file;
    engine::AutoreleasePool::instance().drain();
}
