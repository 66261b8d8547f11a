// The built asset root holds every file the game names, at the sizes its layouts need, and the
// sheets, particle files and sounds are the shape their readers expect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

std::string root() {
    return testenv::assetRoot();
}

// Reads in binary mode so that the bytes arrive unchanged, which the sound parser and the byte
// comparison need. A file that cannot be opened gives an empty string, so callers that need
// content check for it.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // row-major, 4 bytes a pixel
    // A width of zero marks a picture that did not load.
    bool ok() const { return w > 0; }
    // No bounds check: x and y must lie inside the picture. In a picture 88 wide, pixel (2, 1)
    // starts at byte (1 * 88 + 2) * 4 = 360. The bytes follow as red, green, blue and alpha.
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

// Takes a path relative to the asset root. On a decoding failure it returns the empty Pixels, so a
// test should check ok() before it reads any pixel.
Pixels load(const std::string& rel) {
    Pixels p;
    engine::Image image;
    if (!engine::decodeImageFile((fs::path(root()) / rel).string(), image)) return p;
    p.w = image.width;
    p.h = image.height;
    p.rgba = std::move(image.pixels);
    return p;
}

// One expected picture. Width and height are checked apart, so {0, 38} asks for a height of 38 and
// leaves the width free.
struct Sized {
    const char* path;
    int w, h;  // 0: any size
};

// Every name the game's screens use, and the pixel size their layouts call for.
const Sized kPictures[] = {
    {"images/items/item0.png", 88, 88},
    {"images/items/item1.png", 88, 88},
    {"images/items/item2.png", 88, 88},
    {"images/items/item3.png", 88, 88},
    {"images/items/item4.png", 88, 88},
    {"images/items/item5.png", 88, 88},
    {"images/items/item6.png", 88, 88},
    {"images/items/item7.png", 88, 88},
    {"images/items/item8.png", 88, 88},
    {"bg/jk.jpg", 720, 1280},
    {"images/game/bg.jpg", 720, 1280},
    {"images/game/bg_main.jpg", 720, 1280},
    {"images/game/bg_pass.jpg", 720, 1280},
    {"images/game/selectLevelBg.png", 720, 1280},
    {"images/game/card_1.png", 176, 176},
    {"images/game/card_2.png", 176, 176},
    {"images/game/card_3.png", 176, 176},
    {"images/game/img_bg_btn.png", 290, 94},
    {"images/game/info_bh.png", 0, 38},
    {"images/game/timeEffect.png", 288, 512},
    {"images/game/img_glow.png", 132, 132},
    {"images/game/img_preview_tag.png", 120, 56},
    {"images/game/img_key_cursor.png", 128, 128},
    {"images/game/img_focus.png", 132, 132},
    {"images/game/image_num_250x35.png", 250, 35},
    {"images/game/image_num2_400x55.png", 400, 55},
    {"images/game/image_num_400x40.png", 400, 40},
    {"images/game/image_num_400x52.png", 400, 52},
    {"images/game/image_num_400x55.png", 400, 55},
    {"images/game/bg_about.png", 0, 0},
    {"images/game/btn_about.png", 0, 0},
    {"images/game/btn_about_s.png", 0, 0},
    {"images/game/btn_back.png", 0, 0},
    {"images/game/btn_back_s.png", 0, 0},
    {"images/game/btn_close.png", 0, 0},
    {"images/game/btn_close_s.png", 0, 0},
    {"images/game/btn_end_start.png", 0, 0},
    {"images/game/btn_end_start_s.png", 0, 0},
    {"images/game/btn_enter.png", 0, 0},
    {"images/game/btn_enter_s.png", 0, 0},
    {"images/game/btn_music.png", 0, 0},
    {"images/game/btn_music_s.png", 0, 0},
    {"images/game/btn_help.png", 96, 100},
    {"images/game/btn_help_s.png", 96, 100},
    {"images/game/btn_lang.png", 168, 76},
    {"images/game/btn_lang_s.png", 168, 76},
    {"images/game/bg_howto.png", 640, 1060},
    {"images/game/btn_option.png", 0, 0},
    {"images/game/btn_option_s.png", 0, 0},
    {"images/game/btn_pause.png", 0, 0},
    {"images/game/btn_pause_s.png", 0, 0},
    {"images/game/btn_sound.png", 0, 0},
    {"images/game/btn_sound_s.png", 0, 0},
    {"images/game/frame_down.png", 0, 0},
    {"images/game/frame_up.png", 720, 0},
    {"images/game/img_aim.png", 0, 0},
    {"images/game/img_aim_frame.png", 0, 0},
    {"images/game/img_bg_timebar.png", 0, 0},
    {"images/game/img_bomb.png", 0, 0},
    {"images/game/img_bomb_s.png", 0, 0},
    {"images/game/img_high_score.png", 0, 0},
    {"images/game/img_level_star.png", 46, 46},
    {"images/game/img_logo.png", 0, 0},
    {"images/game/img_magic.png", 0, 0},
    {"images/game/img_magic_s.png", 0, 0},
    {"images/game/img_pass.png", 0, 0},
    {"images/game/img_pass_frame.png", 0, 0},
    {"images/game/img_readygo.png", 0, 0},
    {"images/game/img_score.png", 0, 0},
    {"images/game/img_stick.png", 0, 0},
    {"images/game/img_stick_s.png", 0, 0},
    {"images/game/img_timebar.png", 0, 0},
    {"images/game/page_mark1.png", 0, 0},
    {"images/game/page_mark2.png", 0, 0},
    {"images/game/paopao2.png", 150, 150},
    {"images/game/txt_addTime.png", 0, 0},
    {"images/game/txt_miss.png", 0, 0},
    {"images/game/snow.png", 0, 0},
    {"images/pause/bg_board.png", 620, 780},
    {"images/pause/btnContinue.png", 180, 86},
    {"images/pause/btnContinue_s.png", 180, 86},
    {"images/pause/btnMenu.png", 180, 86},
    {"images/pause/btnMenu_s.png", 180, 86},
    {"images/pause/btnRestart.png", 180, 86},
    {"images/pause/btnRestart_s.png", 180, 86},
    {"images/pause/btnAgain.png", 180, 86},
    {"images/pause/btnAgain_s.png", 180, 86},
    {"images/pause/txt_df.png", 0, 0},
    {"images/pause/txt_zjdf.png", 0, 0},
    {"images/pause/txt_aim.png", 0, 0},
    {"images/pause/txt_best_endless.png", 0, 0},
    {"images/pause/txt_title_cgcg.png", 520, 120},
    {"images/pause/txt_title_pause.png", 520, 120},
    {"images/pause/txt_title_fail.png", 520, 120},
    {"images/pause/txt_title_over.png", 520, 120},
    {"images/pause/img_gift.png", 0, 0},
    {"effects/light2.png", 0, 0},
    {"effects/bomb.png", 0, 0},
};

TEST(AssetRoot, EveryPictureExistsAtItsSize) {
    for (const Sized& s : kPictures) {
        SCOPED_TRACE(s.path);
        const Pixels p = load(s.path);
        // Stops the test at the first picture that does not load, while a wrong size below is only
        // recorded and the loop goes on.
        ASSERT_TRUE(p.ok()) << "cannot load " << s.path;
        if (s.w) {
            EXPECT_EQ(p.w, s.w);
        }
        if (s.h) {
            EXPECT_EQ(p.h, s.h);
        }
    }
}

// Checks the arithmetic of the layouts against the real picture sizes, so that a redrawn button or
// card that would overlap its neighbours fails here and not on the screen.
TEST(AssetRoot, LayoutLimits) {
    // widths the screens' positions leave room for
    const struct {
        const char* path;
        int maxWidth;
    } limits[] = {
        {"images/game/paopao2.png", 170},      {"images/game/img_level_star.png", 50},
        {"images/pause/btnMenu.png", 190},     {"images/pause/btnRestart.png", 190},
        {"images/pause/btnContinue.png", 190}, {"images/pause/btnAgain.png", 190},
        {"images/game/btn_back.png", 110},     {"images/game/btn_sound.png", 100},
        {"images/game/btn_music.png", 100},
    };
    for (const auto& l : limits) {
        SCOPED_TRACE(l.path);
        EXPECT_LE(load(l.path).w, l.maxWidth);
    }
    // The two looks of a page mark must be equally wide, or the row of marks would shift as the
    // current page changes.
    EXPECT_EQ(load("images/game/page_mark1.png").w, load("images/game/page_mark2.png").w);

    // The 3 x 5 card grid, centred with gaps of a tenth and a twentieth of a card, clears the
    // page marks (y = 1280 / 9) and the back button (60, 1210).
    const Pixels card = load("images/game/card_1.png");
    // The same gaps as in LevelSelectPage::initLevelPage, worked out in pixels on a 720 by 1280
    // screen. A change to the grid there has to be repeated here.
    const double ch = card.h, cw = card.w, gy = ch / 20, gx = cw / 10;
    // Here top is the upper edge of the first row, while the page's own value is the lower edge.
    // For 176-pixel cards it is (1280 + 35.2 + 880) / 2 = 1097.6.
    const double top = (1280 + 4 * gy + 5 * ch) / 2;  // top edge of the first row
    // One card down from the top, then four more rows with their gaps: 1097.6 - 176 - 4 * 184.8 =
    // 182.4.
    const double bottom = top - ch - 4 * (ch + gy);   // bottom edge of the last row
    const Pixels mark = load("images/game/page_mark2.png");
    const Pixels back = load("images/game/btn_back.png");
    // The marks are centred at about 142.2, so with a bottom edge of 182.4 a mark must be less
    // than about 80 pixels high.
    EXPECT_GT(bottom, 1280.0 / 9 + mark.h / 2.0);
    const double left = (720 - 3 * cw - 2 * gx) / 2;
    const bool backBesideGrid = 60 + back.w / 2.0 < left;
    // Clearing the grid on one side is enough: the button either ends left of the first column,
    // which starts at 78.4, or lies wholly above the first row.
    EXPECT_TRUE(backBesideGrid || top < 1210 - back.h / 2.0);
    EXPECT_GE(left, 0);
}

TEST(AssetRoot, DigitStripsHaveTenCellsOfTheNamedSize) {
    // The size is read from the file name, the same one the layouts rely on: image_num_400x40.png
    // promises 400 by 40 pixels, so ten cells of 40.
    const std::regex cells(R"(_(\d+)x(\d+)\.png$)");
    int strips = 0;
    for (const auto& e : fs::directory_iterator(fs::path(root()) / "images/game")) {
        const std::string name = e.path().filename().string();
        std::smatch m;
        // The rfind at position 0 is a test for the prefix; other pictures in the folder are
        // passed over.
        if (name.rfind("image_num", 0) != 0 || !std::regex_search(name, m, cells)) continue;
        SCOPED_TRACE(name);
        ++strips;
        const int w = std::stoi(m[1]), h = std::stoi(m[2]);
        const Pixels p = load("images/game/" + name);
        EXPECT_EQ(p.w, w);
        EXPECT_EQ(p.h, h);
        ASSERT_EQ(w % 10, 0);
        // each cell holds a glyph of its own, none spilling into its neighbours' edges
        const int cw = w / 10;
        for (int c = 0; c < 10; ++c) {
            int ink = 0, edge = 0;
            for (int y = 0; y < h; ++y)
                for (int x = c * cw; x < (c + 1) * cw; ++x) {
                    // Alpha above half counts as ink, so faint smoothing around a glyph is
                    // ignored.
                    const bool on = p.at(x, y)[3] > 128;
                    ink += on;
                    // Only the first and last column of the cell count as edge.
                    edge += on && (x == c * cw || x == (c + 1) * cw - 1);
                }
            // The bounds grow with the cell. In a 40 by 40 cell a glyph needs more than 80 inked
            // pixels, and fewer than 10 of them may lie in the two edge columns.
            EXPECT_GT(ink, cw * h / 20) << "cell " << c << " is empty";
            EXPECT_LT(edge, h / 4) << "cell " << c << " touches its edge";
        }
    }
    // An exact count, so a strip added to or dropped from the folder needs a change here. It also
    // keeps the test from passing when the scan matches nothing.
    EXPECT_EQ(strips, 5) << "image_num_250x35, _400x40, _400x52, _400x55 and image_num2_400x55";
}

// Finds the pairs by scanning the folders instead of keeping a list, so a new button is covered as
// soon as both of its pictures exist.
TEST(AssetRoot, PressedAndOnLooksMatchTheirNormalLookInSizeButNotInPixels) {
    int pairs = 0;
    for (const char* folder : {"images/game", "images/pause"}) {
        for (const auto& e : fs::directory_iterator(fs::path(root()) / folder)) {
            const std::string name = e.path().filename().string();
            const auto pos = name.rfind("_s.png");
            // The suffix is six characters long and must end the name. Cutting it from
            // btn_back_s.png gives btn_back, whose normal look is btn_back.png.
            if (pos == std::string::npos || pos + 6 != name.size()) continue;
            const std::string base = std::string(folder) + "/" + name.substr(0, pos) + ".png";
            // A name may end in _s without having a normal look; such a file is no pair and is not
            // counted.
            if (!fs::exists(fs::path(root()) / base)) continue;
            SCOPED_TRACE(name);
            ++pairs;
            const Pixels a = load(base), b = load(std::string(folder) + "/" + name);
            ASSERT_TRUE(a.ok() && b.ok());
            // Fatal, because the loop below walks both pixel arrays with one index and needs them
            // equally long.
            ASSERT_EQ(a.w, b.w);
            ASSERT_EQ(a.h, b.h);
            double diff = 0;
            // The bytes are promoted to int before the subtraction, so a negative difference does
            // not wrap round.
            for (size_t i = 0; i < a.rgba.size(); ++i) diff += std::abs(a.rgba[i] - b.rgba[i]);
            // The mean runs over all four channels and every pixel, transparent ones included. A
            // shift of 8 in red, green and blue with the same alpha gives 24 / 4 = 6, which is not
            // yet enough.
            EXPECT_GT(diff / a.rgba.size(), 6.0) << "the two looks can hardly be told apart";
        }
    }
    // A lower bound, so more pairs may be added freely, but a scan that finds few or none fails.
    EXPECT_GE(pairs, 14);
}

// Every picture with words, in each language's folder besides the root (which is Chinese).
const char* const kPicturesWithWords[] = {
    "bg/jk.jpg",
    "images/game/bg_about.png",
    "images/game/bg_howto.png",
    "images/game/btn_end_start.png",
    "images/game/btn_end_start_s.png",
    "images/game/btn_enter.png",
    "images/game/btn_enter_s.png",
    "images/game/btn_lang.png",
    "images/game/btn_lang_s.png",
    "images/game/img_aim.png",
    "images/game/img_high_score.png",
    "images/game/img_logo.png",
    "images/game/img_pass.png",
    "images/game/img_readygo.png",
    "images/game/img_score.png",
    "images/game/info_bh.png",
    "images/game/txt_addTime.png",
    "images/game/txt_miss.png",
    "images/pause/btnAgain.png",
    "images/pause/btnContinue.png",
    "images/pause/btnMenu.png",
    "images/pause/btnRestart.png",
    "images/pause/txt_aim.png",
    "images/pause/txt_best_endless.png",
    "images/pause/txt_df.png",
    "images/pause/txt_title_cgcg.png",
    "images/pause/txt_title_fail.png",
    "images/pause/txt_title_over.png",
    "images/pause/txt_title_pause.png",
    "images/pause/txt_zjdf.png",
};

// The equal size lets one layout serve both languages, and the unequal pixels catch a Chinese
// picture copied over without being redrawn.
TEST(AssetRoot, EveryPictureWithWordsIsDrawnInEnglishAtTheSameSize) {
    for (const char* name : kPicturesWithWords) {
        SCOPED_TRACE(name);
        const Pixels zh = load(name), en = load(std::string("lang/en/") + name);
        ASSERT_TRUE(zh.ok() && en.ok());
        EXPECT_EQ(en.w, zh.w);
        EXPECT_EQ(en.h, zh.h);
        EXPECT_NE(en.rgba, zh.rgba);
    }
    // And the language folder holds nothing the root does not: the game would never ask for it.
    const fs::path lang = fs::path(root()) / "lang" / "en";
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(lang)) {
        if (!e.is_regular_file()) continue;
        ++count;
        // The path inside the language folder is looked up unchanged under the root, so both trees
        // must use the same subfolders and names.
        const fs::path rel = fs::relative(e.path(), lang);
        EXPECT_TRUE(fs::exists(fs::path(root()) / rel)) << rel;
    }
    // At least as many, not exactly: the folder may also hold English pictures that are not in the
    // list above.
    EXPECT_GE(count, int(std::size(kPicturesWithWords)));
}

// Two limits on opacity, one at a point near the middle of the play and one for the whole picture,
// so the veil may be denser at its rim than over the board.
TEST(AssetRoot, FrozenTimeVeilLetsThePlayShowThrough) {
    const Pixels veil = load("images/game/timeEffect.png");
    ASSERT_TRUE(veil.ok());
    // For a veil of 288 by 512 this is pixel (144, 320). An alpha below 96 of 255 covers less than
    // about 38 percent.
    EXPECT_LT(veil.at(veil.w / 2, veil.h / 2 + veil.h / 8)[3], 96);
    double alpha = 0;
    // Starts at byte 3 and steps by 4, so only the alpha values are summed; the mean must stay
    // below 160.
    for (size_t i = 3; i < veil.rgba.size(); i += 4) alpha += veil.rgba[i];
    EXPECT_LT(alpha / (veil.rgba.size() / 4), 160);
}

TEST(AssetRoot, CandiesDifferInShapeAndPatternNotOnlyInHue) {
    // Seen in grey on the box's light wallpaper, as a player who cannot tell red from green
    // might see them, every two candies still differ clearly.
    std::vector<std::vector<double>> grey;
    for (int t = 0; t < 5; ++t) {
        const Pixels p = load("images/items/item" + std::to_string(t) + ".png");
        ASSERT_TRUE(p.ok());
        std::vector<double> g;
        for (size_t i = 0; i < p.rgba.size(); i += 4) {
            const double a = p.rgba[i + 3] / 255.0;
            // Weighted brightness: pure red comes to 76.5 and pure green to about 150, so colours
            // of equal brightness fall together here and only shape and pattern can tell them
            // apart.
            const double lum = 0.3 * p.rgba[i] + 0.59 * p.rgba[i + 1] + 0.11 * p.rgba[i + 2];
            // Blends the pixel over a background of grey 250. A fully transparent pixel becomes
            // 250 in both candies and adds nothing to their difference.
            g.push_back(lum * a + 250 * (1 - a));
        }
        grey.push_back(std::move(g));
    }
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) {
            double diff = 0;
            // One index serves both candies, so they must have the same size; the picture table
            // holds them all to 88 by 88.
            for (size_t i = 0; i < grey[a].size(); ++i) diff += std::abs(grey[a][i] - grey[b][i]);
            // Ten pairs are compared. The mean covers the whole picture, so the transparent
            // corners the candies share pull it down.
            EXPECT_GT(diff / grey[a].size(), 20.0) << "candies " << a << " and " << b;
        }
}

// --- names taken from the code ---------------------------------------------------------------

TEST(AssetRoot, EveryAssetNamedInTheSourceExists) {
    // Matches a whole string literal that starts with an asset folder and ends in an extension. A
    // path put together at run time from pieces is not seen, and a quoted path inside a comment
    // is.
    const std::regex literal(
        R"re("((?:images|effects|bg|sounds|fonts|xml)/[^"\\]*\.[A-Za-z0-9]+)")re");
    // Any width is part of the match, so the whole conversion becomes a single 0: item%d.png is
    // looked up as item0.png.
    const std::regex conversion(R"(%[0-9]*[dui])");
    std::set<std::string> missing;
    int checked = 0;
    for (const auto& e :
         fs::recursive_directory_iterator(fs::path(CANDYBOX_TEST_SOURCE_DIR) / "src")) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string text = readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            // a numbered family ("item%d.png") is checked by its first member
            const std::string name = std::regex_replace((*it)[1].str(), conversion, "0");
            ++checked;
            if (!fs::exists(fs::path(root()) / name))
                missing.insert(name + " (" + e.path().filename().string() + ")");
        }
    }
    // The names are collected first and reported together, so one run shows the full list. The set
    // drops repeats of a name within the same file.
    for (const std::string& m : missing) ADD_FAILURE() << "missing asset " << m;
    RecordProperty("asset_names_checked", checked);
}

// --- sheets and particle files ---------------------------------------------------------------

std::map<std::string, std::string> plistFrames(const std::string& text) {
    std::map<std::string, std::string> frames;
    // Expects the frame key to come first in a picture's dict; an entry laid out otherwise is not
    // found. The value kept is the raw rectangle text, such as {{x,y},{w,h}}.
    const std::regex frame(
        R"(<key>([^<]+\.png)</key>\s*<dict>\s*<key>frame</key>\s*<string>([^<]+)</string>)");
    for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it)
        frames[(*it)[1]] = (*it)[2];
    return frames;
}

// Frames are numbered from 0 without a gap, so a count of 10 asks for light20.png to light29.png.
// Frames beyond the count are not looked at.
TEST(AssetRoot, SheetsHoldEveryFrameTheGameTakes) {
    const struct {
        const char* plist;
        const char* texture;
        const char* prefix;
        int count;
    } sheets[] = {{"effects/light2.plist", "light2.png", "light2", 10},
                  {"effects/bomb.plist", "bomb.png", "bomb", 11}};
    // Allows whole, unsigned numbers without spaces. The groups are x, y, width and height in that
    // order.
    const std::regex rect(R"(\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\})");
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.plist);
        const std::string text = readFile(fs::path(root()) / s.plist);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.find(std::string("<string>") + s.texture + "</string>"), std::string::npos);
        // The texture is looked for beside its plist, not at the root.
        const Pixels tex = load((fs::path(s.plist).parent_path() / s.texture).string());
        ASSERT_TRUE(tex.ok());
        const auto frames = plistFrames(text);
        for (int i = 0; i < s.count; ++i) {
            const std::string name = s.prefix + std::to_string(i) + ".png";
            auto it = frames.find(name);
            ASSERT_NE(it, frames.end()) << name;
            std::smatch m;
            ASSERT_TRUE(std::regex_match(it->second, m, rect)) << it->second;
            const int x = std::stoi(m[1]), y = std::stoi(m[2]), w = std::stoi(m[3]),
                      h = std::stoi(m[4]);
            // The rectangle may touch the texture's right and lower edges but must not pass them.
            EXPECT_LE(x + w, tex.w) << name;
            EXPECT_LE(y + h, tex.h) << name;
        }
    }
    // shown at four times over the screen, so a frame is about a quarter of its width
    const auto bomb = plistFrames(readFile(fs::path(root()) / "effects/bomb.plist"));
    std::smatch m;
    const std::string r = bomb.at("bomb0.png");
    ASSERT_TRUE(std::regex_match(r, m, rect));
    // On a screen 720 wide a quarter is 180, so widths from 160 to 200 pass.
    EXPECT_NEAR(std::stoi(m[3]), 180, 20);
}

TEST(AssetRoot, SnowFitsItsBatchNodeAndSpansTheTopEdge) {
    const fs::path plist = fs::path(root()) / "images/game/snow.plist";
    const std::string text = readFile(plist);
    ASSERT_FALSE(text.empty());
    std::map<std::string, std::string> values;
    // Flattens the plist into key and value, keeping numbers as text until they are needed. A key
    // that occurs twice ends up with its last value.
    const std::regex kv(R"(<key>([^<]+)</key>\s*<(?:real|integer|string)>([^<]*)<)");
    for (std::sregex_iterator it(text.begin(), text.end(), kv), end; it != end; ++it)
        values[(*it)[1]] = (*it)[2];
    ASSERT_TRUE(values.count("maxParticles"));
    EXPECT_GT(std::stod(values["maxParticles"]), 0);
    EXPECT_LE(std::stod(values["maxParticles"]), 500);
    // The spread is taken to both sides of the source, so about 360 each way covers a width of
    // 720.
    EXPECT_NEAR(std::stod(values["sourcePositionVariancex"]), 360, 40);
    // The vertical part of the speed, with y pointing up. An angle of 270 degrees has a sine of
    // -1, so a positive speed gives a negative result and the flakes fall.
    EXPECT_LT(std::stod(values["speed"]) * std::sin(std::stod(values["angle"]) * M_PI / 180), 0)
        << "snow falls down";
    ASSERT_TRUE(values.count("textureFileName"));
    EXPECT_TRUE(fs::exists(plist.parent_path() / values["textureFileName"]));
}

// --- sounds ----------------------------------------------------------------------------------

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks rather than trusting fixed offsets, so extra chunks before the samples do
// no harm. Channels stay 0 unless a plain PCM format chunk is found, and callers test for that.
Wav readWav(const fs::path& p) {
    Wav w;
    const std::string b = readFile(p);
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    // The cast to uint8_t comes first because a plain char may be negative and would spread its
    // sign bits over the result. The low byte is first in the file.
    auto u16 = [&](size_t o) { return unsigned(uint8_t(b[o])) | unsigned(uint8_t(b[o + 1])) << 8; };
    auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
    // The first chunk follows the 12-byte RIFF header; each has a 4-byte name, a 4-byte length and
    // then its body.
    for (size_t o = 12; o + 8 <= b.size();) {
        const std::string id = b.substr(o, 4);
        const size_t len = u32(o + 4);
        // Format tag 1 is PCM. With the format chunk at 12, the tag is read at 20, the channels at
        // 22, the rate at 24 and the bits per sample at 34.
        if (id == "fmt " && u16(o + 8) == 1) {
            w.channels = int(u16(o + 10));
            w.rate = int(u32(o + 12));
            w.bits = int(u16(o + 22));
        } else if (id == "data") {
            // The stated length is cut to what the file still holds, so a truncated file cannot
            // cause a read past the end. Halving it counts 16-bit samples, whatever the format
            // chunk says.
            w.samples.resize(std::min(len, b.size() - o - 8) / 2);
            std::memcpy(w.samples.data(), b.data() + o + 8, w.samples.size() * 2);
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        o += 8 + len + (len & 1);
    }
    return w;
}

TEST(AssetRoot, EverySoundIdHasItsOwnPlayableFile) {
    const std::string xml = readFile(fs::path(root()) / "xml/sounds.xml");
    const std::regex rec(
        R"(<Data>\s*<S_Id>(\d+)</S_Id>[\s\S]*?<S_Path>([^<]*)</S_Path>[\s\S]*?</Data>)");
    // With emplace the first record of an id stays if the id occurs again.
    std::map<int, std::string> paths;
    for (std::sregex_iterator it(xml.begin(), xml.end(), rec), end; it != end; ++it)
        paths.emplace(std::stoi((*it)[1]), (*it)[2]);
    // These two may have more than one channel; the other ids must be mono.
    const std::set<int> music = {1, 2};
    std::set<std::string> seen;
    for (int id : {1, 2, 3, 4, 8, 9, 10, 12, 13, 14, 15, 16, 17, 21}) {
        SCOPED_TRACE("sound id " + std::to_string(id));
        ASSERT_TRUE(paths.count(id));
        EXPECT_TRUE(seen.insert(paths[id]).second) << "shared file " << paths[id];
        const Wav w = readWav(fs::path(root()) / paths[id]);
        ASSERT_GT(w.channels, 0) << "not a PCM wav: " << paths[id];
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        if (!music.count(id)) {
            EXPECT_EQ(w.channels, 1);
        }
        ASSERT_FALSE(w.samples.empty());
        int peak = 0, clipped = 0;
        double sum = 0;
        for (int16_t s : w.samples) {
            peak = std::max(peak, std::abs(int(s)));
            // Widened to int first, because the lowest sample, -32768, has no positive 16-bit
            // counterpart. Both ends of the range count as clipped.
            clipped += std::abs(int(s)) >= 32767;
            sum += double(s) * s;
        }
        // Loudness as root mean square against full scale, where 0 dB is 32768. The limits of -24
        // and -10 dB stand for about 2070 and 10360, and silence falls far below them.
        const double rmsDb = 20 * std::log10(std::sqrt(sum / w.samples.size()) / 32768);
        EXPECT_EQ(clipped, 0);
        // loudness even across effects: all within a few dB of one another
        EXPECT_GT(rmsDb, -24);
        EXPECT_LT(rmsDb, -10);
    }
}

TEST(AssetRoot, MusicLoopsHaveNoSeam) {
    for (const char* path : {"sounds/music_menu.wav", "sounds/music_game.wav"}) {
        SCOPED_TRACE(path);
        const Wav w = readWav(fs::path(root()) / path);
        ASSERT_GT(w.channels, 0);
        const size_t frames = w.samples.size() / w.channels;
        // More than four seconds, counted in frames, so the channel count does not matter.
        ASSERT_GT(frames, size_t(w.rate) * 4);
        // the step from the last frame back to the first is no bigger than steps inside
        double typical = 0;
        for (size_t i = 1; i < frames; ++i)
            for (int c = 0; c < w.channels; ++c)
                typical = std::max(typical, double(std::abs(w.samples[i * w.channels + c] -
                                                            w.samples[(i - 1) * w.channels + c])));
        // Each channel is checked by itself, since the samples are interleaved and a jump may sit
        // in one of them alone.
        for (int c = 0; c < w.channels; ++c) {
            const double wrap = std::abs(w.samples[c] - w.samples[(frames - 1) * w.channels + c]);
            // Typical is the largest step found inside the loop, in any channel. With 2000 there,
            // the step back to the start may be at most 1001; the added 1 leaves room for rounding
            // in very quiet music.
            EXPECT_LE(wrap, typical * 0.5 + 1) << "channel " << c;
        }
    }
}

// --- the generator ---------------------------------------------------------------------------

std::string generator() {
    return (fs::path(CANDYBOX_TEST_BINARY_DIR) / "tools/assetgen/assetgen").string();
}

// Runs the generator into a fresh folder and compares its files with the built root. The check
// goes one way: a file that only the root has is not reported.
TEST(AssetGenerator, SameSourceGivesTheSameBytes) {
    const std::string out = testenv::makeTempDir("assetgen-again");
    ASSERT_EQ(std::system((generator() + " --out " + out + "/root > /dev/null").c_str()), 0);
    int compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(out) / "root")) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), fs::path(out) / "root");
        SCOPED_TRACE(rel.string());
        ++compared;
        // Compared inside EXPECT_TRUE so that a failure prints the name and not the contents of
        // two binary files.
        EXPECT_TRUE(readFile(e.path()) == readFile(fs::path(root()) / rel)) << "differs";
    }
    EXPECT_GT(compared, 100);
}

// The generator must fail with a message that names the path, not merely with an error code.
TEST(AssetGenerator, NamesTheFileItCannotWrite) {
    const std::string dir = testenv::makeTempDir("assetgen-blocked");
    // a plain file where the generator wants a folder
    std::ofstream(dir + "/images").put('x');
    const std::string log = dir + "/log.txt";
    // The log takes standard output first and then errors as well; with the two redirections
    // swapped, the error text would miss the file.
    const int rc = std::system((generator() + " --out " + dir + " > " + log + " 2>&1").c_str());
    EXPECT_NE(rc, 0);
    const std::string text = readFile(log);
    EXPECT_NE(text.find("cannot write"), std::string::npos) << text;
    // The trailing slash asks for a path below the blocked folder, so naming the folder alone is
    // not enough.
    EXPECT_NE(text.find(dir + "/images/"), std::string::npos) << text;
}

}  // namespace
