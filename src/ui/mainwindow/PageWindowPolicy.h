#pragma once

class CommandBars;
class Prefer;

// What pages may do with windows in this run: open windows at all, open them behind the
// others, resize their windows, and have windows answer to named targets. Read from the
// settings record when the settings are taken; changed by the Window menu's commands, which
// set the check marks in the Window menu and in the Window submenu of the main-area popup.
// Only the resize choice is written back to the record.
class PageWindowPolicy
{
public:
    struct Choices
    {
        bool mayOpenWindows = true;
        bool openBehind = false;
        bool mayResize = true;
        bool answerTargets = true;
    };

    PageWindowPolicy(CommandBars& bars, Prefer* prefer) : m_bars(bars), m_prefer(prefer) {}

    void TakeSettings(const Prefer& prefer);
    const Choices& current() const { return m_choices; }
    // The run's choices as a caller or a test decides them, without the menus.
    Choices& current() { return m_choices; }

    void EnableDocumentWindows();
    void DisableDocumentWindows();
    void TogglePopupBackgrnd();
    void TogglePopupResize();
    void TogglePopupReferenz();

private:
    void SetDocumentWindows(bool enabled);
    void Toggle(int id, bool& choice);

    CommandBars& m_bars;
    Prefer* m_prefer;
    Choices m_choices;
};
