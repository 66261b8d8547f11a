// Data: every word the player reads, in each language the game speaks, in one table. The game
// looks its run-time labels up here and the asset generator draws its pictures from the same rows,
// so a new language is one more column of this table (and its code in kLanguageCodes).
#pragma once

#include <cstddef>
#include <string_view>

namespace Strings {

enum Language : unsigned { kChinese = 0, kEnglish = 1, kLanguageCount };

// The codes the store, the command line and the asset folders use.
inline constexpr const char* kLanguageCodes[kLanguageCount] = {"zh", "en"};

struct Row {
    const char* key;
    const char* text[kLanguageCount];
};

// clang-format off
inline constexpr Row kRows[] = {
    // Run-time labels.
    {"about.hint", {"触摸屏幕返回主菜单", "Tap to return to the menu"}},
    {"howto.hint", {"触摸屏幕继续", "Tap to continue"}},
    {"exit.question", {"退出游戏？", "Quit the game?"}},
    {"exit.yes", {"确定", "Yes"}},
    {"exit.no", {"取消", "No"}},

    // Buttons.
    {"button.levels", {"闯关模式", "Levels"}},
    {"button.endless", {"无尽模式", "Endless"}},
    {"button.menu", {"菜单", "Menu"}},
    {"button.replay", {"重玩", "Replay"}},
    {"button.continue", {"继续", "Continue"}},
    {"button.again", {"再来一局", "Again"}},

    // The heads-up display and the notices in the box.
    {"hud.ready", {"准备", "Ready"}},
    {"hud.go", {"开始!", "Go!"}},
    {"hud.level", {"关卡", "Level"}},
    {"hud.score", {"得分", "Score"}},
    {"hud.aim", {"目标", "Aim"}},
    {"hud.best", {"最高", "Best"}},
    {"notice.miss", {"失误!", "Miss!"}},
    {"notice.time", {"加时!", "+Time!"}},
    {"notice.nothing_to_pop", {"没有可消除的糖果", "Nothing to pop"}},

    // Board captions and titles.
    {"board.score", {"本关得分", "Score"}},
    {"board.best", {"最高得分", "Best score"}},
    {"board.aim", {"目标分数", "Aim"}},
    {"board.endless_best", {"无尽最高分", "Endless best"}},
    {"board.won", {"闯关成功", "Level clear!"}},
    {"board.pause", {"暂停", "Paused"}},
    {"board.lost", {"闯关失败", "Level failed"}},
    {"board.over", {"游戏结束", "Game over"}},

    // The logo: its title is drawn glyph by glyph (Chinese) or word by word (other languages).
    {"logo.title", {"糖果盒子", "Candy Box"}},
    {"logo.ribbon", {"CANDY BOX", "POP THE CANDY"}},
    {"notice.publication", {"糖果盒子 Candy Box · 健康游戏 适度娱乐 · 版本 0.1",
                            "Candy Box · Play in moderation · Version 0.1"}},

    // The health-advice splash.
    {"health.title", {"健康游戏忠告", "Healthy Gaming Advice"}},
    {"health.1", {"抵制不良游戏，拒绝盗版游戏。", "Say no to bad games and pirated copies."}},
    {"health.2", {"注意自我保护，谨防受骗上当。", "Look after yourself, beware of scams."}},
    {"health.3", {"适度游戏益脑，沉迷游戏伤身。", "Play in moderation: too much does harm."}},
    {"health.4", {"合理安排时间，享受健康生活。", "Plan your time, enjoy a healthy life."}},
    {"health.footer", {"糖果盒子 Candy Box", "Candy Box"}},

    // The about board.
    {"about.title", {"关于糖果盒子", "About Candy Box"}},
    {"about.1", {"玩法", "How to play"}},
    {"about.2", {"点一下三个或更多相连的同色糖果，", "Tap three or more touching candies of a colour:"}},
    {"about.3", {"它们就会一起消除，每颗 50 分。", "they pop together, 50 points each."}},
    {"about.4", {"闯关模式：时间用完时达到目标分数即过关，", "Levels: reach the aim before the time runs out;"}},
    {"about.5", {"分数越高星星越多。无尽模式：糖果不断落下，", "more points, more stars. Endless: candies keep falling"}},
    {"about.6", {"盒子装满时游戏结束。", "until the box is full."}},
    {"about.7", {"技能", "Skills"}},
    {"about.8", {"炸弹：清空盒子，重新装满糖果", "Bomb: empties the box and fills it again"}},
    {"about.9", {"魔法棒：冻结时间 3.5 秒", "Magic wand: freezes the time for 3.5 s"}},
    {"about.10", {"锤子：把五颗糖果变成锤子道具", "Hammer: turns five candies into hammers"}},
    {"about.11", {"道具", "Items"}},
    {"about.12", {"锤子：敲碎周围的糖果  闹钟：加时", "Hammer: breaks the candies around  Clock: more time"}},
    {"about.13", {"金币：200 分  彩虹炸弹：消除最多的一种颜色", "Coin: 200 points  Rainbow bomb: pops the commonest colour"}},
    {"about.14", {"三星过关还会奖励每种技能各一个！", "Three stars win one of each skill!"}},

    // The how-to-play board.
    {"howto.title", {"玩法", "How to play"}},
    {"howto.tap", {"点一下三个或更多相连的同色糖果", "Tap a group of three or more of a colour"}},
    {"howto.points", {"它们一起消除，每颗 50 分", "They pop together, 50 points each"}},
    {"howto.aim", {"时间条走完前达到目标分数", "Reach the aim before the time bar runs out"}},
    {"howto.skills", {"技能", "Skills"}},
    {"howto.bomb", {"炸弹：换一盒糖果", "Bomb: a new box"}},
    {"howto.magic", {"魔法棒：冻结时间", "Wand: stops time"}},
    {"howto.stick", {"锤子：五个锤子", "Hammer: 5 hammers"}},
    {"howto.items", {"道具", "Items"}},
    {"howto.item_hammer", {"锤子：敲碎周围", "Hammer: breaks around"}},
    {"howto.item_time", {"闹钟：加时", "Clock: more time"}},
    {"howto.item_coin", {"金币：200 分", "Coin: 200 points"}},

    // The language switch names each language in its own words.
    {"language.name", {"中文", "EN"}},
};
// clang-format on

// The text of `key` in `language`; the key itself when the table has no such row, so a missing
// word shows on screen instead of a blank.
constexpr const char* text(const char* key, Language language) {
    for (const Row& row : kRows)
        if (std::string_view(key) == row.key)
            return row.text[language < kLanguageCount ? language : kChinese];
    return key;
}

}  // namespace Strings
