// Audio: the game's music and effects, by sound id (the sound table names each id's file), and
// the player's two switches. While a switch is off, plays of its kind are ignored; the start
// screen flips the switches through two custom events, which also save them.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/event/EventCustom.h"

class AudioManager : public engine::Ref {
public:
    static constexpr const char* kEventOptionMusic = "event_option_music";
    static constexpr const char* kEventOptionSound = "event_option_sound";

    static AudioManager* getInstance();
    bool init() { return true; }

    // Reads the saved switches and starts listening to the option events (once per process).
    void loadAllMusic();

    void playMusic(int id, bool loop);
    void playSound(int id, bool loop);
    void pauseMusic();
    // Resumes, then rewinds: the piece starts again from its beginning.
    void resumeMusic();
    void pauseAllSound();
    void resumeAllSound();

    // User data non-null: on; null: off.
    void onEventOptionMusic(engine::EventCustom* event);
    void onEventOptionSound(engine::EventCustom* event);

    // The setters change the switch only: nothing is saved, paused or resumed.
    virtual bool getbIsOpenMusic() const { return bIsOpenMusic; }
    virtual void setbIsOpenMusic(bool on) { bIsOpenMusic = on; }
    virtual bool getbIsOpenSound() const { return bIsOpenSound; }
    virtual void setbIsOpenSound(bool on) { bIsOpenSound = on; }

    // Told of every play that passed the checks, with its kind ("music" or "effect") and sound
    // id: the headless runner's audio list.
    using PlayObserver = std::function<void(const char* kind, int id)>;
    void setPlayObserver(PlayObserver observer) { observer_ = std::move(observer); }

protected:
    bool bIsOpenMusic = true;
    bool bIsOpenSound = true;

private:
    engine::RefPtr<engine::EventListenerCustom> musicListener_;
    engine::RefPtr<engine::EventListenerCustom> soundListener_;
    PlayObserver observer_;
};
