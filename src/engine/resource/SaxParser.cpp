#include "engine/resource/SaxParser.h"

#include <expat.h>

#include <strings.h>
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

// expat hands text over in pieces (at every entity, line end and buffer edge); the delegate wants
// the whole run, so text is gathered here and handed over when the next tag starts or ends.
struct ParseState {
    SaxDelegate* delegate = nullptr;
    std::string text;

    void flushText() {
        if (text.find_first_not_of(" \t\r\n") != std::string::npos)
            delegate->textHandler(text.data(), text.size());
        text.clear();
    }
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attrs) {
    auto* s = static_cast<ParseState*>(user);
    s->flushText();
    s->delegate->startElement(name, attrs);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    auto* s = static_cast<ParseState*>(user);
    s->flushText();
    s->delegate->endElement(name);
}

void XMLCALL onText(void* user, const XML_Char* text, int len) {
    static_cast<ParseState*>(user)->text.append(text, static_cast<std::size_t>(len));
}

struct ParserDeleter {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// expat takes an int length; feeding in slices keeps huge buffers from overflowing it.
constexpr std::size_t kSlice = 1 << 20;

}  // namespace

bool SaxParser::init(const char* encoding) {
    ready_ = encoding != nullptr && strcasecmp(encoding, "UTF-8") == 0;
    if (!ready_) log("SaxParser: unsupported encoding %s", encoding ? encoding : "(null)");
    return ready_;
}

bool SaxParser::parse(const std::string& fileName) {
    if (!ready_ || delegate_ == nullptr) return false;
    std::string contents;
    if (!FileUtils::getInstance().getContents(fileName, contents)) {
        log("SaxParser: cannot read %s", fileName.c_str());
        return false;
    }
    if (parse(contents.data(), contents.size())) return true;
    // The line above says what is wrong, this one where: a player's broken table is then found.
    log("SaxParser: %s is not well-formed XML", fileName.c_str());
    return false;
}

bool SaxParser::parse(const char* data, std::size_t size) {
    if (!ready_ || delegate_ == nullptr) return false;
    // The encoding given here overrides whatever the document declares: the data is UTF-8.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (!parser) return false;
    ParseState state;
    state.delegate = delegate_;
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);

    std::size_t offset = 0;
    do {
        std::size_t n = std::min(kSlice, size - offset);
        bool last = offset + n == size;
        if (XML_Parse(parser.get(), data + offset, static_cast<int>(n), last) != XML_STATUS_OK) {
            log("SaxParser: %s at line %lu", XML_ErrorString(XML_GetErrorCode(parser.get())),
                static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())));
            return false;
        }
        offset += n;
    } while (offset < size);
    return true;
}

}  // namespace engine
