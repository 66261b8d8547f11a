// Data: the game's tables and the player's profile. SaxXml turns one XML data file into an
// ordered list of records (field name -> text), from the SAX events alone; the tables convert
// them. Every field is a child element of a <Data> record: the attributes of a record element
// count only in the first record of a file.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resource/SaxParser.h"

class SaxXml : public engine::Ref, public engine::SaxDelegate {
public:
    using Record = std::map<std::string, std::string>;

    // The reader of a whole file, found through the asset search paths, or null when the file
    // cannot be read or parsed. It lives until the end of the tick.
    static SaxXml* parserWithFile(const std::string& fileName, const std::string& recordElement);
    // The same over a document in memory.
    static SaxXml* parserWithBuffer(const char* data, std::size_t size,
                                    const std::string& recordElement);

    bool initXmlParse(const std::string& fileName);
    bool initXmlParse(const char* data, std::size_t size);

    void startElement(const char* name, const char** attrs) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, std::size_t len) override;

    // In the order the records closed in the file.
    const std::vector<Record>& getRecords() const { return records; }

private:
    bool setUpParser(engine::SaxParser& parser);

    std::string headElement;
    bool bHeadSeen = false;
    std::vector<Record> records;
    Record currentRecord;
    std::string recordElement;
    std::vector<std::string> elementStack;
};
