/*
 * Exercises the engine's asset path from bytes on disk to pictures, sprite frames and rendered
 * text. Most tests write small real files into a fresh temporary asset root, ask one of the shared
 * singletons for them by relative name, and check both the result and the lines recorded in the
 * log. Since the log and the singletons carry state from one step to the next, the fixture resets
 * the runtime before each test that uses it, and log lines are cleared just before a section that
 * counts them. The plain property-list tests need none of this and parse strings in memory. The
 * two font tests swap the temporary root for the build's own, where the shipped font is looked up.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/FontCache.h"
#include "engine/resource/Plist.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "support/TestEnv.h"
#include "support/TestImage.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// An output stream does not create missing folders, so they are made first.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // caller can read the file back at once. Binary mode keeps the bytes as given.
    std::ofstream(p, std::ios::binary) << text;
}

// A picture of one colour, written as a real PNG (or JPEG).
void writePicture(const fs::path& p, int w, int h, Color4B c, bool jpeg = false) {
    fs::create_directories(p.parent_path());
    // RGBA32 names a byte order, R then G, B and A in memory, whatever the machine's endianness.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A fill stores the mapped value without blending, so an alpha such as 128 reaches the PNG
    // unchanged.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    // JPEG is lossy and has no alpha channel: a caller that asks for it must compare colours with
    // some tolerance and expect opaque pixels.
    if (jpeg)
        IMG_SaveJPG(s, p.c_str(), 95);
    else
        IMG_SavePNG(s, p.c_str());
    SDL_FreeSurface(s);
}

using testimage::pixelAt;

// Each test gets its own asset root, with the caches emptied, so names never collide.
class ResourceTest : public ::testing::Test {
protected:
    // The asset root is set after the reset, so nothing the reset does can undo it.
    void SetUp() override {
        setLogToStderr(false);
        Runtime::get().resetForTest();
        root_ = testenv::makeTempDir("resource");
        FileUtils::getInstance().setAssetRoot(root_.string());
    }
    // Absolute, for writing the test's files; the engine is then asked for the same files by names
    // relative to it.
    fs::path root_;
};

// The text before the body is 163 characters long, which matters to the tests that cut a document
// at a fixed length.
std::string plistDoc(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD "
           "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

// The parser takes a pointer and a length, so the end of the input comes from the size and not
// from a terminator.
bool parse(const std::string& doc, PlistValue& out, std::string* why = nullptr) {
    return parsePlist(doc.data(), doc.size(), out, why);
}

}  // namespace

TEST(Plist, ReadsNestedValuesOfEveryKind) {
    PlistValue v;
    ASSERT_TRUE(parse(plistDoc(R"(
        <dict>
            <key>name</key><string>a &amp; b &lt;c&gt; &#x89E6;</string>
            <key>count</key><integer>-42</integer>
            <key>hex</key><integer>0x1F</integer>
            <key>lead</key><integer>010</integer>
            <key>ratio</key><real>2.5e1</real>
            <key>on</key><true/>
            <key>off</key><false/>
            <key>empty</key><string></string>
            <key>list</key><array><integer>1</integer><dict><key>deep</key><real>0.5</real></dict><array/></array>
            <key>inner</key><dict><key>x</key><string>y</string></dict>
        </dict>)"),
                      v));
    ASSERT_TRUE(v.isDict());
    // The character reference U+89E6 becomes its three UTF-8 bytes, E8 A7 A6, and the named
    // entities are decoded in the same string.
    EXPECT_EQ(v.stringAt("name"), "a & b <c> \xE8\xA7\xA6");
    EXPECT_EQ(v.find("count")->integer, -42);
    // Only the 0x prefix changes the base: 0x1F is 31, while 010 is ten and not octal eight.
    EXPECT_EQ(v.find("hex")->integer, 31);
    EXPECT_EQ(v.find("lead")->integer, 10);
    EXPECT_DOUBLE_EQ(v.numberAt("ratio"), 25.0);
    EXPECT_TRUE(v.boolAt("on"));
    // The fallback is true here, so a false answer can only come from the stored value.
    EXPECT_FALSE(v.boolAt("off", true));
    // An empty string element is still a String value, distinct from a missing key, for which find
    // returns null.
    EXPECT_TRUE(v.find("empty")->isString());
    EXPECT_EQ(v.stringAt("empty"), "");
    const PlistValue* list = v.find("list");
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->array.size(), 3u);
    EXPECT_DOUBLE_EQ(list->array[1].numberAt("deep"), 0.5);
    EXPECT_TRUE(list->array[2].isArray());
    EXPECT_EQ(v.find("inner")->stringAt("x"), "y");
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(v.numberAt("name", 7), 7);  // a string that is no number falls back
}

// An unknown tag is dropped with everything inside it, even nested keys that would otherwise be
// valid entries.
TEST(Plist, SkipsUnknownTagsAndKeepsTheFirstOfARepeatedKey) {
    PlistValue v;
    ASSERT_TRUE(parse(plistDoc(R"(<dict>
        <comment>ignored <dict><key>not</key><string>seen</string></dict></comment>
        <key>a</key><string>one<b>two</b>three</string>
        <key>a</key><string>second</string>
        <key>n</key><integer> 7 </integer>
    </dict>)"),
                      v));
    // Only a and n remain: the key inside the comment element does not count and the second a is
    // discarded.
    EXPECT_EQ(v.dict.size(), 2u);
    // The text on both sides of the dropped child is joined, so one and three survive and two does
    // not.
    EXPECT_EQ(v.stringAt("a"), "onethree");
    // Blanks around a number are allowed, unlike trailing letters, which the faulty cases below
    // expect to fail.
    EXPECT_EQ(v.find("n")->integer, 7);
}

TEST(Plist, AcceptsADocumentWithoutThePlistWrapper) {
    PlistValue v;
    ASSERT_TRUE(parse("<array><string>x</string></array>", v));
    ASSERT_TRUE(v.isArray());
    EXPECT_EQ(v.array.at(0).asString(), "x");
}

TEST(Plist, FaultyDocumentsAnswerFalseAndLeaveNothing) {
    // The brackets balance and there is no plist wrapper, so being one level over the limit is the
    // only fault in this document.
    std::string deep;
    for (int i = 0; i < kPlistMaxDepth + 1; ++i) deep += "<array>";
    for (int i = 0; i < kPlistMaxDepth + 1; ++i) deep += "</array>";
    // The truncated case keeps 150 characters. The XML header takes 142 of them, so the cut falls
    // inside the opening plist tag and the dictionary is not reached.
    const struct {
        const char* what;
        std::string doc;
    } cases[] = {
        {"empty input", ""},
        {"not XML", "frames: 12"},
        {"truncated", plistDoc("<dict><key>a</key><string>b</string>").substr(0, 150)},
        {"unclosed", "<plist><dict><key>a</key><integer>1</integer>"},
        {"value without key", plistDoc("<dict><string>b</string></dict>")},
        {"key without value", plistDoc("<dict><key>a</key></dict>")},
        {"two keys", plistDoc("<dict><key>a</key><key>b</key><true/></dict>")},
        {"key in an array", plistDoc("<array><key>a</key></array>")},
        {"integer that is not", plistDoc("<dict><key>a</key><integer>12abc</integer></dict>")},
        {"integer too big", plistDoc("<integer>99999999999999999999999</integer>")},
        {"empty integer", plistDoc("<integer></integer>")},
        {"real that is not", plistDoc("<real>1.2.3</real>")},
        {"container in a scalar", plistDoc("<string><dict/></string>")},
        {"no value at all", plistDoc("")},
        {"nested too deep", deep},
    };
    for (const auto& c : cases) {
        PlistValue v;
        v.type = PlistValue::Type::String;  // must be cleared
        // Each refusal must also give a reason, which a caller can put in its log line.
        std::string why;
        EXPECT_FALSE(parse(c.doc, v, &why)) << c.what;
        EXPECT_EQ(v.type, PlistValue::Type::None) << c.what;
        EXPECT_TRUE(v.dict.empty() && v.array.empty()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    PlistValue v;
    // A null buffer is refused even with a length of 10, and the reason argument may be left out.
    EXPECT_FALSE(parsePlist(nullptr, 10, v));
}

TEST_F(ResourceTest, MalformedPlistFileLogsOneLineNamingIt) {
    // The text ends after a key, with neither a value nor closing tags.
    writeFile(root_ / "bad.plist", "<plist><dict><key>frames</key>");
    PlistValue v;
    EXPECT_FALSE(readPlist("bad.plist", v));
    // The count is exactly one, so the parser and the file reader must not both report the same
    // failure.
    EXPECT_EQ(testenv::countLogLinesContaining("'bad.plist'"), 1);
    EXPECT_FALSE(readPlist("absent.plist", v));
    EXPECT_EQ(testenv::countLogLinesContaining("absent.plist"), 1);
}

TEST_F(ResourceTest, SearchPathsComeFirstThenTheAssetRoot) {
    // The same name exists in two places with different text, so the text read tells which place
    // won.
    writeFile(root_ / "res/hd/images/a.txt", "from search path");
    writeFile(root_ / "images/a.txt", "from root");
    writeFile(root_ / "images/b.txt", "only root");
    fs::path elsewhere = testenv::makeTempDir("elsewhere");
    writeFile(elsewhere / "images/c.txt", "absolute entry");
    // A folder that carries a file's name, to show that mere existence is not enough.
    fs::create_directories(root_ / "images/dir.txt");

    FileUtils& fu = FileUtils::getInstance();
    // A relative entry is taken below the asset root, while an absolute entry is used as it
    // stands.
    fu.setSearchPaths({"res/hd", elsewhere.string()});
    std::string text;
    ASSERT_TRUE(fu.getContents("images/a.txt", text));
    EXPECT_EQ(text, "from search path");
    ASSERT_TRUE(fu.getContents("images/b.txt", text));
    EXPECT_EQ(text, "only root");
    ASSERT_TRUE(fu.getContents("images/c.txt", text));
    EXPECT_EQ(text, "absolute entry");
    EXPECT_EQ(fu.fullPathForFilename("images/b.txt"), (root_ / "images/b.txt").string());

    // An absolute name is refused, even of a file inside the root; folders and missing files
    // are not files.
    std::string abs = (root_ / "images/b.txt").string();
    EXPECT_EQ(fu.fullPathForFilename(abs), "");
    EXPECT_EQ(fu.fullPathForFilename("images/dir.txt"), "");
    EXPECT_EQ(fu.fullPathForFilename("images/none.txt"), "");
    EXPECT_EQ(fu.fullPathForFilename(""), "");
    // Filled beforehand, so the check below proves that a failed read empties the caller's string.
    text = "stale";
    EXPECT_FALSE(fu.getContents("images/none.txt", text));
    EXPECT_TRUE(text.empty());

    // With the list emptied only the asset root is left. The same name must now give the other
    // file, so an answer found under the old paths may not be reused.
    fu.setSearchPaths({});
    ASSERT_TRUE(fu.getContents("images/a.txt", text));
    EXPECT_EQ(text, "from root");
}

// A name from a data file is kept inside the game's folders, and only a regular file of a sane
// size is read: every asset kind is found through here.
TEST_F(ResourceTest, OnlyRegularFilesInsideTheAssetRootAreAssets) {
    const fs::path outside = testenv::makeTempDir("outside");
    writeFile(outside / "secret.xml", "<secret/>");
    writeFile(root_ / "xml/good.xml", "<good/>");
    fs::create_directories(root_ / "xml/folder.xml");
    // Links are judged by where they end: this one leaves the root and is refused, the next one
    // stays inside and is usable.
    fs::create_symlink(outside / "secret.xml", root_ / "xml/link-out.xml");
    fs::create_symlink(root_ / "xml/good.xml", root_ / "xml/link-in.xml");
    // Reading this device would never reach an end, so it has to be refused before any read.
    fs::create_symlink("/dev/zero", root_ / "xml/zero.xml");
    // Opening a pipe for reading normally blocks until a writer appears, so the file's kind must
    // be checked before it is opened.
    ASSERT_EQ(mkfifo((root_ / "xml/pipe.xml").c_str(), 0644), 0);
    writeFile(root_ / "xml/huge.xml", "");
    // One byte over the limit is refused, while the file of exactly the limit below is accepted.
    // Both are grown without writing data.
    fs::resize_file(root_ / "xml/huge.xml", FileUtils::kMaxAssetBytes + 1);  // sparse
    writeFile(root_ / "xml/largest.xml", "");
    fs::resize_file(root_ / "xml/largest.xml", FileUtils::kMaxAssetBytes);

    // One name with the expected verdict. Dots in a path are no fault in themselves:
    // xml/../xml/good.xml ends inside the root and is usable, while a path that climbs above the
    // root is refused.
    struct Row {
        std::string name;
        bool usable;
        const char* why;  // in the log line of a refusal ("" = a quiet miss)
    } rows[] = {
        {"xml/good.xml", true, ""},
        {"xml/link-in.xml", true, ""},
        {"xml/largest.xml", true, ""},
        {"xml/../xml/good.xml", true, ""},
        {(outside / "secret.xml").string(), false, "relative to the game's folders"},
        {"/dev/zero", false, "relative to the game's folders"},
        {"../" + outside.filename().string() + "/secret.xml", false, "leads out"},
        {"xml/../../" + outside.filename().string() + "/secret.xml", false, "leads out"},
        {"xml/link-out.xml", false, "leads out"},
        {"xml/zero.xml", false, "leads out"},
        {"xml/pipe.xml", false, "not a regular file"},
        {"xml/folder.xml", false, "not a regular file"},
        {"xml/huge.xml", false, "larger than any asset"},
        {"xml/never-there.xml", false, ""},
    };
    FileUtils& fu = FileUtils::getInstance();
    for (const Row& r : rows) {
#ifdef __EMSCRIPTEN__
        // The browser's file system makes a plain empty file of a FIFO: there is no pipe to refuse.
        if (std::string_view(r.name) == "xml/pipe.xml") continue;
#endif
        SCOPED_TRACE(r.name);
        // The counts below are per row, so lines from the row before must go.
        clearRecentLogLines();
        EXPECT_EQ(fu.fullPathForFilename(r.name).empty(), !r.usable);
        std::string text;
        // The largest file is only looked up: reading it would pull the whole permitted size into
        // memory.
        if (r.name != "xml/largest.xml") {
            EXPECT_EQ(fu.getContents(r.name, text), r.usable);
            EXPECT_EQ(text.empty(), !r.usable);
        }
        // The name has been asked for twice by now, through the lookup and through the read, yet a
        // single refusal line is expected.
        if (*r.why) {
            EXPECT_EQ(testenv::countLogLinesContaining("'" + r.name + "' refused: "), 1);
            EXPECT_EQ(testenv::countLogLinesContaining(r.why), 1);
        } else {
            // A name that simply is not there is no refusal, so it must not be logged as one.
            EXPECT_EQ(testenv::countLogLinesContaining("refused"), 0);
        }
    }
    // The picture cache and the plist reader take the same answer.
    EXPECT_EQ(TextureCache::getInstance().addImage((outside / "secret.xml").string()), nullptr);
    PlistValue v;
    EXPECT_FALSE(readPlist("xml/zero.xml", v));
}

TEST_F(ResourceTest, LoadsPngAndJpegAsRgbaOnceEach) {
    writePicture(root_ / "images/red.png", 8, 4, {255, 0, 0, 128});
    writePicture(root_ / "images/blue.jpg", 16, 16, {0, 0, 255, 255}, true);
    TextureCache& tc = TextureCache::getInstance();

    Texture* png = tc.addImage("images/red.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->pixelsWide(), 8);
    EXPECT_EQ(png->pixelsHigh(), 4);
    EXPECT_EQ(png->getContentSize(), Size(8, 4));
    ASSERT_FALSE(png->image().empty());
    // Four bytes per pixel: 8 x 4 pixels make 128 bytes.
    EXPECT_EQ(png->image().pixels.size(), 8u * 4u * 4u);
    // Red stays at 255 beside an alpha of 128, so the stored colours are not premultiplied.
    EXPECT_EQ(pixelAt(png->image(), 3, 2), (Color4B{255, 0, 0, 128}));
    // The same pointer comes back, so the second request is answered from the cache and not by a
    // new load.
    EXPECT_EQ(tc.addImage("images/red.png"), png);
    EXPECT_EQ(tc.getTextureForKey("images/red.png"), png);
    EXPECT_EQ(png->name(), "images/red.png");

    Texture* jpg = tc.addImage("images/blue.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->image().pixels.size(), 16u * 16u * 4u);
    // A pixel from the middle, compared within bounds because JPEG does not keep exact values. The
    // alpha of 255 is supplied on loading.
    Color4B c = pixelAt(jpg->image(), 8, 8);
    EXPECT_LT(c.r, 10);
    EXPECT_GT(c.b, 245);
    EXPECT_EQ(c.a, 255);
}

// Names asked for in turn are answered from the last ones found; those must never answer for
// another name, nor outlive the textures they name.
TEST_F(ResourceTest, PicturesAskedForInTurnAreEachTheirOwnAndGoWithAClear) {
    const char* names[] = {"images/a.png", "images/b.png", "images/c.png"};
    TextureCache& tc = TextureCache::getInstance();
    // The pictures are identical, so only the texture's name and its cache entry can show a
    // mix-up.
    for (const char* name : names) writePicture(root_ / name, 2, 2, {1, 2, 3, 4});
    // Two names alternate first, then a third comes in, an older one returns, and one is asked for
    // twice running. This covers both repeated hits and changes of name.
    for (int k : {0, 1, 0, 1, 2, 0, 2, 2, 1}) {
        Texture* t = tc.addImage(names[k]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name(), names[k]);
        EXPECT_EQ(t, tc.getTextureForKey(names[k]));
    }
    // Holding a reference keeps the old texture alive through the clear. Otherwise the new one
    // could be allocated at the same address and the inequality below would fail by chance.
    RefPtr<Texture> old = tc.addImage(names[0]);
    tc.removeAllTextures();
    Texture* reloaded = tc.addImage(names[0]);
    EXPECT_NE(reloaded, old.get());
    EXPECT_EQ(reloaded, tc.getTextureForKey(names[0]));
}

TEST_F(ResourceTest, MissingOrBrokenPictureIsNullWithExactlyOneLogLine) {
    // The text begins with the real PNG signature, so the file looks like a PNG but cannot be
    // decoded.
    writeFile(root_ / "images/broken.png", "\x89PNG\r\n\x1a\n not really");
    TextureCache& tc = TextureCache::getInstance();
    for (const char* name : {"images/absent.png", "images/broken.png"}) {
        clearRecentLogLines();
        EXPECT_EQ(tc.addImage(name), nullptr) << name;
        EXPECT_EQ(tc.addImage(name), nullptr) << name;  // asked again: no second line
        // The total is checked as well as the lines with the name, so no other layer may add a
        // line of its own.
        EXPECT_EQ(recentLogLines().size(), 1u) << name;
        EXPECT_EQ(testenv::countLogLinesContaining(name), 1) << name;
    }
}

TEST_F(ResourceTest, ReleasedPixelsComeBackFromTheFile) {
    writePicture(root_ / "images/green.png", 4, 4, {0, 255, 0, 255});
    Texture* t = TextureCache::getInstance().addImage("images/green.png");
    ASSERT_NE(t, nullptr);
    // Taken after the load, so it already includes this picture.
    std::size_t before = Texture::liveImageBytes();
    t->releaseImageIfReloadable();
    EXPECT_TRUE(t->image().empty());
    // 4 x 4 pixels of four bytes are 64 bytes.
    EXPECT_EQ(Texture::liveImageBytes(), before - 64);
    // Acquiring the image reads the file again, after which the byte count must be back where it
    // was.
    ASSERT_NE(t->acquireImage(), nullptr);
    EXPECT_EQ(pixelAt(t->image(), 1, 1), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(Texture::liveImageBytes(), before);

    // Text has no file to come back from, so it keeps its pixels.
    RefPtr<Texture> own(Texture::createWithImage(testimage::filled(2, 2, {1, 2, 3, 4})));
    own->releaseImageIfReloadable();
    EXPECT_FALSE(own->image().empty());
    EXPECT_EQ(pixelAt(own->image(), 1, 1), (Color4B{1, 2, 3, 4}));
}

namespace {

// A 64 x 32 sheet with two good entries and two bad ones. The turned entry is 30 x 10 upright but
// stored as 10 x 30 from (20,0), so it ends at row 30 and fits. The outside entry runs from column
// 60 to 70, past the width of 64, and the garbled one has a letter in place of a number.
const char* kSheet = R"(<dict>
  <key>frames</key>
  <dict>
    <key>plain.png</key>
    <dict><key>frame</key><string>{{0,0},{20,10}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{20,10}</string></dict>
    <key>turned.png</key>
    <dict><key>frame</key><string>{{20,0},{30,10}}</string><key>offset</key><string>{2,-1}</string>
      <key>rotated</key><true/><key>sourceSize</key><string>{36,14}</string></dict>
    <key>outside.png</key>
    <dict><key>frame</key><string>{{60,0},{10,10}}</string><key>rotated</key><false/></dict>
    <key>garbled.png</key>
    <dict><key>frame</key><string>{{1,2},{x,4}}</string></dict>
  </dict>
  <key>metadata</key>
  <dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>
    <key>size</key><string>{64,32}</string></dict>
</dict>)";

}  // namespace

TEST_F(ResourceTest, SheetFramesKeepRotationOffsetsAndSourceSizes) {
    writePicture(root_ / "effects/sheet.png", 64, 32, {255, 255, 255, 255});
    writeFile(root_ / "effects/sheet.plist", plistDoc(kSheet));
    SpriteFrameCache& fc = SpriteFrameCache::getInstance();
    fc.addSpriteFramesWithFile("effects/sheet.plist", "effects/sheet.png");

    SpriteFrame* plain = fc.getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 20, 10));
    EXPECT_FALSE(plain->isRotated());
    // The corners come in the order bottom-left, bottom-right, top-left, top-right, with v growing
    // downwards from the top of the picture. For the plain frame the bottom edge is therefore
    // 10/32 and the top edge 0.
    Vec2 uv[4];
    plain->quadUVs(uv);
    EXPECT_EQ(uv[0], Vec2(0, 10.0f / 32));  // bottom-left
    EXPECT_EQ(uv[3], Vec2(20.0f / 64, 0));  // top-right

    SpriteFrame* turned = fc.getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The rectangle keeps the upright size of 30 x 10 even though the sheet stores the frame
    // turned.
    EXPECT_EQ(turned->getRect(), Rect(20, 0, 30, 10));
    EXPECT_EQ(turned->getOffset(), Vec2(2, -1));
    EXPECT_EQ(turned->getOriginalSize(), Size(36, 14));
    // The trimmed picture is centred in its source size and then moved by the offset: (36 - 30) /
    // 2 + 2 = 5 across and (14 - 10) / 2 - 1 = 1 up.
    EXPECT_EQ(turned->quadRect(), Rect(5, 1, 30, 10));
    // Upright 30 x 10, stored as 10 wide and 30 high: the upright bottom-left is the sheet's
    // top-left, the upright top-right the sheet's bottom-right.
    turned->quadUVs(uv);
    EXPECT_EQ(uv[0], Vec2(20.0f / 64, 0));
    EXPECT_EQ(uv[1], Vec2(20.0f / 64, 30.0f / 32));
    EXPECT_EQ(uv[2], Vec2(30.0f / 64, 0));
    EXPECT_EQ(uv[3], Vec2(30.0f / 64, 30.0f / 32));

    // A bad entry costs only itself; the other frames of the sheet stay usable, and the log line
    // counts just those two.
    EXPECT_EQ(fc.getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_EQ(fc.getSpriteFrameByName("garbled.png"), nullptr);
    EXPECT_EQ(testenv::countLogLinesContaining("2 frame(s)"), 1);

    // Added again: the same frames, nothing read or logged again.
    clearRecentLogLines();
    fc.addSpriteFramesWithFile("effects/sheet.plist", "effects/sheet.png");
    EXPECT_EQ(fc.getSpriteFrameByName("plain.png"), plain);
    EXPECT_TRUE(recentLogLines().empty());
}

TEST_F(ResourceTest, SheetTextureDefaultsToTheOneTheSheetNames) {
    writePicture(root_ / "effects/sheet.png", 64, 32, {255, 255, 255, 255});
    writeFile(root_ / "effects/sheet.plist", plistDoc(kSheet));
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("effects/sheet.plist", "");
    SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName("plain.png");
    ASSERT_NE(f, nullptr);
    // The metadata says sheet.png and the expected key is effects/sheet.png, so the name is
    // resolved against the folder of the sheet.
    EXPECT_EQ(f->getTexture(), TextureCache::getInstance().getTextureForKey("effects/sheet.png"));
}

TEST_F(ResourceTest, BrokenSheetsGiveNoFramesAndOneLine) {
    writePicture(root_ / "effects/sheet.png", 64, 32, {255, 255, 255, 255});
    // The truncated sheet keeps 300 characters, 163 of them header, so the cut falls inside the
    // plain.png entry, after its complete rectangle. Even so, no frame may be taken from it.
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"truncated.plist", plistDoc(kSheet).substr(0, 300)},
        {"noframes.plist", plistDoc("<dict><key>metadata</key><dict/></dict>")},
        {"array.plist", plistDoc("<array/>")},
    };
    for (const auto& c : cases) {
        // Without this a frame left by an earlier sheet could answer for plain.png.
        SpriteFrameCache::getInstance().removeAll();
        clearRecentLogLines();
        writeFile(root_ / "effects" / c.file, c.text);
        std::string name = std::string("effects/") + c.file;
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(name, "effects/sheet.png");
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(name, "effects/sheet.png");
        EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("plain.png"), nullptr);
        // The sheet was added twice, so a failed sheet must not be reported again on the second
        // attempt.
        EXPECT_EQ(testenv::countLogLinesContaining(name), 1) << c.file;
    }
    // A good sheet whose picture is missing: no frames, and the picture is named.
    SpriteFrameCache::getInstance().removeAll();
    clearRecentLogLines();
    writeFile(root_ / "effects/good.plist", plistDoc(kSheet));
    // The picture named by the caller is used even though the metadata names one that exists.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("effects/good.plist", "effects/no.png");
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(testenv::countLogLinesContaining("effects/no.png"), 1);
}

namespace {

// Columns of a text texture that hold any visible pixel: first and last.
// Rows from `fromRow` down only.
std::pair<int, int> inkColumns(const Image& s, int fromRow = 0) {
    // With no ink the result is {width, -1}, so first < last is false for a blank picture. Only
    // alpha above 128 counts, which leaves out the faint edges of smoothed glyphs.
    int first = s.width, last = -1;
    for (int y = fromRow; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (pixelAt(s, x, y).a > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

}  // namespace

TEST_F(ResourceTest, RendersChineseTextWithSomeFontOfTheMachine) {
    // The shipped font lives in the build's asset root; with none there, fontconfig must find one.
    FontCache& fc = FontCache::getInstance();
    // An asset name, found in the build's asset root: a path outside the root is refused.
    FileUtils::getInstance().setAssetRoot(testenv::assetRoot());
    fc.setShippedFont("fonts/wqy-microhei.ttc");
    const std::string hint = "触摸屏幕返回主菜单";
    RefPtr<Texture> t(fc.renderText(hint, "Arial", 40));
    ASSERT_TRUE(t);
    // Nine characters at half the font size each, 180 pixels: a loose lower bound, because the
    // font that is found may differ between machines.
    EXPECT_GT(t->pixelsWide(), 9 * 20);
    EXPECT_GE(t->pixelsHigh(), 40);
    auto [first, last] = inkColumns(t->image());
    EXPECT_LT(first, last);
    EXPECT_EQ(pixelAt(t->image(), 0, 0).a, 0);  // transparent around the glyphs

#ifndef CANDYBOX_NO_FONTCONFIG  // a build without fontconfig has the shipped font only
    // This name has no file behind it, which takes the shipped font out of play.
    fc.setShippedFont("fonts/none-here.ttf");  // fontconfig alone
    RefPtr<Texture> fallback(fc.renderText(hint, "Arial", 40));
    ASSERT_TRUE(fallback);
    EXPECT_LT(inkColumns(fallback->image()).first, inkColumns(fallback->image()).second);
    // The font cache is shared, and the next test renders text without choosing a shipped font
    // itself.
    fc.setShippedFont("fonts/wqy-microhei.ttc");
#endif
}

TEST_F(ResourceTest, TextLinesAndAlignment) {
    FileUtils::getInstance().setAssetRoot(testenv::assetRoot());
    FontCache& fc = FontCache::getInstance();
    // A single wide line serves as the measure for the two-line textures.
    RefPtr<Texture> one(fc.renderText("WWWW", "Sans", 30));
    RefPtr<Texture> two(fc.renderText("WWWW\ni", "Sans", 30, TextAlign::Left));
    RefPtr<Texture> right(fc.renderText("WWWW\ni", "Sans", 30, TextAlign::Right));
    ASSERT_TRUE(one && two && right);
    // The widest line sets the width, so adding a narrow second line must not change it.
    EXPECT_EQ(two->pixelsWide(), one->pixelsWide());
    EXPECT_GT(two->pixelsHigh(), one->pixelsHigh() + 20);

    // The short second line: at the left edge for Left, at the right edge for Right.
    auto lowerInk = [](Texture* t) { return inkColumns(t->image(), t->pixelsHigh() / 2 + 4); };
    // Only rows a little below the middle are searched, to keep the wide first line out. The
    // narrow letter must then end within the left third, or begin within the right third.
    EXPECT_LT(lowerInk(two.get()).second, two->pixelsWide() / 3);
    EXPECT_GT(lowerInk(right.get()).first, right->pixelsWide() * 2 / 3);

    // Text with nothing to draw gives null and not an empty texture, so a caller has to check the
    // result. A lone line break counts as nothing.
    EXPECT_EQ(fc.renderText("", "Sans", 30), nullptr);
    EXPECT_EQ(fc.renderText("\n", "Sans", 30), nullptr);
    // The bytes FF and FE cannot occur in valid UTF-8; they are replaced, and the rest of the text
    // is still rendered.
    RefPtr<Texture> invalid(fc.renderText("ab\xFF\xFE", "Sans", 30));  // shown with '?'
    EXPECT_TRUE(invalid);
}
