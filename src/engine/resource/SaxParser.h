// Resource: a streaming XML reader over expat. It reports start tags with their attributes, end
// tags and text, and builds nothing itself.
//
// Each run of text between two tags arrives as one text event, however expat splits it, and a run
// made only of white space is not reported (the record reader relies on both). Entities arrive
// decoded; everything is UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class SaxDelegate {
public:
    virtual ~SaxDelegate() = default;
    // attrs: name, value, name, value, ..., nullptr, in document order.
    virtual void startElement(const char* name, const char** attrs) = 0;
    virtual void endElement(const char* name) = 0;
    virtual void textHandler(const char* text, std::size_t len) = 0;
};

class SaxParser {
public:
    // Only "UTF-8" is supported; anything else fails.
    bool init(const char* encoding);
    void setDelegator(SaxDelegate* delegate) { delegate_ = delegate; }
    // Parses a whole file found through the asset search paths; false if it cannot be read or
    // is not well-formed XML.
    bool parse(const std::string& fileName);
    // Parses a whole document held in memory.
    bool parse(const char* data, std::size_t size);

private:
    SaxDelegate* delegate_ = nullptr;
    bool ready_ = false;
};

}  // namespace engine
