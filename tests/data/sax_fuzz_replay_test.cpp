// The fuzz target's own checks, run in every test run for a bounded number of inputs: the shipped
// data files, a few hand-made edge documents, and deterministic mutations of them. The open-ended
// search is the libFuzzer build of fuzz/sax_fuzz.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "../../fuzz/sax_fuzz.cpp"

namespace {

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string here, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void feed(const std::string& doc) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(doc.data()), doc.size());
}

}  // namespace

TEST(SaxFuzzReplay, SeedsAndBoundedMutations) {
    const std::string xml = std::string(CANDYBOX_TEST_SOURCE_DIR) + "/assets/xml/";
    // The hand-made seeds cover a repeated attribute, numbers beyond 32 bits (-2147483649 is one
    // below the smallest int), a record inside a record, CDATA next to a comment, and no bytes at
    // all. The one with a zero byte needs its explicit length: built from a plain C string, it
    // would end at that byte.
    std::vector<std::string> seeds = {
        readFile(xml + "conf_pass.xml"),
        readFile(xml + "conf_game.xml"),
        "<Root><Data S_Id=\"3\" S_Id=\"4\"><S_Path>a</S_Path></Data></Root>",
        "<Root><Data><P_Id>99999999999</P_Id><P_Time>-2147483649</P_Time></Data></Root>",
        "<Root><Data><Data><P_Id>1</P_Id></Data></Data></Root>",
        "<Root><Data><P_Name><![CDATA[x]]>&amp;<!--c-->y</P_Name></Data></Root>",
        std::string("<Root><Data><P_Id>1\0 2</P_Id></Data></Root>", 40),
        "",
    };
    for (const std::string& s : seeds) feed(s);

    const std::vector<std::string> tokens = {"<Data>",    "</Data>", "<P_Id>",
                                             "</P_Id>",   "&amp;",   "<!--",
                                             "-->",       "\xff",    std::string(1, '\0'),
                                             "9999999999"};
    // A fixed seed and plain modulo give the same documents with every standard library; the
    // library's own distributions do not promise that.
    std::mt19937 rng(20261223);
    for (int round = 0; round < 3000; ++round) {
        std::string doc = seeds[rng() % seeds.size()];
        for (int edits = 1 + int(rng() % 4); edits > 0; --edits) {
            // The empty seed, or a document erased down to nothing, would otherwise mean a modulo
            // by zero. Position 0 is still valid for the insert and the erase below.
            std::size_t at = doc.empty() ? 0 : rng() % doc.size();
            switch (rng() % 3) {
                case 0:
                    if (!doc.empty()) doc[at] = static_cast<char>(rng());
                    break;
                case 1:
                    doc.insert(at, tokens[rng() % tokens.size()]);
                    break;
                default:
                    // Takes out 0 to 15 bytes; erase stops at the end of the string when fewer are
                    // left.
                    doc.erase(at, rng() % 16);
                    break;
            }
        }
        feed(doc);
    }
}
