/*
 * Keeps one table that gives, for each listed screen, its pictures and the screens that may follow
 * it. The lookups return references into that table, or a shared empty list for a screen without a
 * row. Combining a row with the rows of its next screens gives the list that prefetchAfter hands
 * to the texture cache. A picture newly used by a screen has to be added to its row, or it is not
 * decoded ahead through this table.
 */
#include "screens/ScreenPictures.h"

#include <algorithm>

#include "engine/resource/TextureCache.h"
#include "gameplay/Candy.h"
#include "gameplay/GameRules.h"
#include "screens/BoardPictures.h"

namespace ScreenPictures {
namespace {

// One screen's entry. A screen named in next needs a row of its own, or it adds nothing to what is
// decoded ahead.
struct Row {
    EnumSceneType type;
    std::vector<std::string> pictures;
    std::vector<EnumSceneType> next;
};

std::vector<std::string> gamePictures() {
    std::vector<std::string> p;
    // The range includes both ends, so the colour bomb's picture is taken too. The paths come from
    // Candy itself, which keeps this list in step with what Candy names for a type.
    for (unsigned type = gamerules::kCandyFirst; type <= gamerules::kTypeColorBomb; ++type)
        p.push_back(Candy::imageForType(type));
    for (const char* name : {"effects/light2.png",
                             "effects/bomb.png",
                             "images/game/txt_miss.png",
                             "images/game/txt_addTime.png",
                             "images/game/img_readygo.png",
                             "images/game/timeEffect.png",
                             "images/game/img_glow.png",
                             "images/game/img_preview_tag.png",
                             "images/game/img_key_cursor.png",
                             "images/game/bg.jpg",
                             "images/game/frame_up.png",
                             "images/game/img_pass_frame.png",
                             "images/game/img_pass.png",
                             "images/game/img_score.png",
                             "images/game/image_num_400x52.png",
                             "images/game/image_num_250x35.png",
                             "images/game/img_aim_frame.png",
                             "images/game/img_aim.png",
                             "images/game/img_high_score.png",
                             "images/game/frame_down.png",
                             "images/game/img_bomb.png",
                             "images/game/img_bomb_s.png",
                             "images/game/img_magic.png",
                             "images/game/img_magic_s.png",
                             "images/game/img_stick.png",
                             "images/game/img_stick_s.png",
                             "images/game/image_num_400x55.png",
                             "images/game/btn_pause.png",
                             "images/game/btn_pause_s.png",
                             "images/game/img_bg_timebar.png",
                             "images/game/img_timebar.png"})
        p.emplace_back(name);
    return p;
}

// The boards over a game share their frame and digits.
std::vector<std::string> board(std::initializer_list<const char*> own) {
    // The two shared pictures come first, then the board's own in the order given. The names are
    // copied into strings, so the initializer list need not outlive the call.
    std::vector<std::string> p{"images/pause/bg_board.png", "images/game/image_num2_400x55.png"};
    p.insert(p.end(), own.begin(), own.end());
    return p;
}

const std::vector<Row>& rows() {
    using namespace BoardPictures;
    // Built on the first call and never changed afterwards, so the references and row pointers
    // handed out stay valid while the program runs.
    static const std::vector<Row> table = {
        {en_HealthScene, {"bg/jk.jpg"}, {en_StartScene}},
        {en_StartScene,
         {"images/game/bg_main.jpg", "images/game/img_logo.png", "images/game/btn_enter.png",
          "images/game/btn_enter_s.png", "images/game/btn_end_start.png",
          "images/game/btn_end_start_s.png", "images/game/btn_close.png",
          "images/game/btn_close_s.png", "images/game/btn_option.png",
          "images/game/btn_option_s.png", "images/game/btn_about.png",
          "images/game/btn_about_s.png", "images/game/btn_help.png", "images/game/btn_help_s.png",
          "images/game/btn_lang.png", "images/game/btn_lang_s.png", "images/game/info_bh.png",
          // the option panel
          "images/game/img_bg_btn.png", "images/game/btn_sound.png", "images/game/btn_sound_s.png",
          "images/game/btn_music.png", "images/game/btn_music_s.png"},
         {en_LevelScene, en_GameScene, en_AboutLayer, en_HowToPlayLayer}},
        {en_AboutLayer, {"images/game/bg_about.png"}, {}},
        {en_HowToPlayLayer,
         {"images/game/bg_howto.png", "images/game/btn_close.png", "images/game/btn_close_s.png"},
         {}},
        {en_LevelScene,
         {"images/game/selectLevelBg.png", "images/game/card_1.png", "images/game/card_2.png",
          "images/game/card_3.png", "images/game/image_num_400x40.png", "images/game/bg_pass.jpg",
          "images/game/btn_back.png", "images/game/btn_back_s.png", "images/game/page_mark1.png",
          "images/game/page_mark2.png", "images/game/snow.png", "images/game/img_level_star.png"},
         {en_GameScene, en_StartScene, en_HowToPlayLayer}},
        {en_GameScene,
         gamePictures(),
         {en_PauseBoard, en_LostLevelBoard, en_GameOverLayer, en_EndlessEndBoard}},
        {en_PauseBoard,
         board({kTitlePause, kContinue, kContinuePressed, kRetry, kRetryPressed, kMenu,
                kMenuPressed}),
         {en_GameScene, en_StartScene}},
        {en_LostLevelBoard,
         board({kTitleLost, kScore, kAim, kMenu, kMenuPressed, kRetry, kRetryPressed}),
         {en_GameScene, en_StartScene}},
        {en_EndlessEndBoard,
         board({kTitleRunOver, kScore, kBestEndless, kMenu, kMenuPressed, kAgain, kAgainPressed}),
         {en_GameScene, en_StartScene}},
        {en_GameOverLayer,
         board({"images/pause/txt_title_cgcg.png", kScore, "images/pause/txt_zjdf.png", kMenu,
                kMenuPressed, kRetry, kRetryPressed, kContinue, kContinuePressed,
                "images/pause/img_gift.png", "images/game/paopao2.png"}),
         {en_GameScene, en_StartScene, en_LevelScene}},
    };
    return table;
}

// Returns the first row of that type, so a second row for the same type would never be reached.
// The result is null when the type has no row; callers must check it.
const Row* rowOf(EnumSceneType type) {
    for (const Row& r : rows())
        if (r.type == type) return &r;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& picturesOf(EnumSceneType type) {
    // Static because the function returns a reference; a local list would be gone by the time the
    // caller read it.
    static const std::vector<std::string> none;
    const Row* r = rowOf(type);
    return r ? r->pictures : none;
}

const std::vector<EnumSceneType>& nextOf(EnumSceneType type) {
    // As in picturesOf, an unlisted screen gets a lasting empty list, so aheadOf can loop over the
    // result without a check.
    static const std::vector<EnumSceneType> none;
    const Row* r = rowOf(type);
    return r ? r->next : none;
}

// Looks one step ahead and no further: the level selection brings in the game's pictures, but not
// those of the pause board, which follow once the game scene opens. The screen's own pictures lead
// the list. For en_HealthScene that is its 1 picture and then the 22 of en_StartScene, 23 in all.
std::vector<std::string> aheadOf(EnumSceneType type) {
    std::vector<std::string> out = picturesOf(type);
    // Rows overlap, so a picture is added only if it is not yet listed. From en_StartScene, the
    // how-to-play row adds just its background, since both looks of the close button are already
    // there. The search is linear, which suits lists this short.
    for (EnumSceneType next : nextOf(type))
        for (const std::string& p : picturesOf(next))
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
}

// The whole list goes over in one call. wholeScreen is passed on unchanged, and a type without a
// row still makes the call, with an empty list.
void prefetchAfter(EnumSceneType type, bool wholeScreen) {
    engine::TextureCache::getInstance().prefetch(aheadOf(type), wholeScreen);
}

}  // namespace ScreenPictures
