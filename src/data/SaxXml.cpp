/*
 * Builds a list of records from the events of a SAX parser. The factories set the record element
 * before parsing starts, since endElement compares each closing name with it, and the whole parse
 * runs inside the creation callback. During the parse elementStack holds the open elements,
 * textHandler files text under the innermost one, and the closing record element moves the
 * collected fields into records.
 */
#include "data/SaxXml.h"

#include "frame/DLog.h"

SaxXml* SaxXml::parserWithFile(const std::string& fileName, const std::string& recordElement) {
    return engine::createWith<SaxXml>([&](SaxXml& reader) {
        reader.recordElement = recordElement;
        reader.bHeadSeen = false;
        return reader.initXmlParse(fileName);
    });
}

SaxXml* SaxXml::parserWithBuffer(const char* data, std::size_t size,
                                 const std::string& recordElement) {
    return engine::createWith<SaxXml>([&](SaxXml& reader) {
        reader.recordElement = recordElement;
        reader.bHeadSeen = false;
        return reader.initXmlParse(data, size);
    });
}

bool SaxXml::setUpParser(engine::SaxParser& parser) {
    if (!parser.init("UTF-8")) {
        DLog::d("---please use utf-8");
        return false;
    }
    parser.setDelegator(this);
    return true;
}

bool SaxXml::initXmlParse(const std::string& fileName) {
    engine::SaxParser parser;
    return setUpParser(parser) && parser.parse(fileName);
}

bool SaxXml::initXmlParse(const char* data, std::size_t size) {
    engine::SaxParser parser;
    return setUpParser(parser) && parser.parse(data, size);
}

void SaxXml::startElement(const char* name, const char** attrs) {
    // Pushed before the head test, so that the pop in endElement matches for heads too.
    elementStack.emplace_back(name);
    // The first element of a file, and the one after each record, is a head: its attributes
    // are not fields. This is why data files carry every field as a child element.
    if (!bHeadSeen) {
        bHeadSeen = true;
        headElement = name;
        return;
    }
    for (const char** a = attrs; a && a[0] && a[1]; a += 2) currentRecord[a[0]] = a[1];
}

void SaxXml::endElement(const char* name) {
    if (recordElement == name) {
        records.push_back(std::move(currentRecord));
        // A moved-from map has unspecified contents; the fresh one makes sure no field leaks into
        // the next record.
        currentRecord = Record();
        bHeadSeen = false;
    }
    if (!elementStack.empty()) elementStack.pop_back();
}

void SaxXml::textHandler(const char* text, std::size_t len) {
    if (headElement.empty() || elementStack.empty()) return;
    // White space between two fields lands under the enclosing element's name, such as "Data",
    // which no field list asks for.
    currentRecord[elementStack.back()] = std::string(text, len);
}
