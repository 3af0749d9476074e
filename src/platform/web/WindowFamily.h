#pragma once

#include <memory>

// A page and the windows it opened, with those they opened in turn: the windows of the family
// that a page opened without the user's asking are counted while they are open. Each such
// window keeps a whole page's memory (some 20 to 40 MB) until it is closed, and a page may
// open them at any pace, so what holds the program's memory is how many are open, not how
// fast they came: a family may keep kUnaskedLimit open, ten, enough for a page opening a few
// windows at its start, a help window and a form's answer, and for a handful of such pages
// opened from it; beyond that its requests are refused until one of them is closed. A window
// the user asked for (a click, a key) is never counted: the user opens as many as they like.
class WindowFamily
{
public:
    static constexpr int kUnaskedLimit = 10;

    // One window a page of the family opened unasked, counted while this lives.
    class UnaskedWindow
    {
    public:
        explicit UnaskedWindow(std::shared_ptr<WindowFamily> family);
        ~UnaskedWindow();
        UnaskedWindow(const UnaskedWindow&) = delete;
        UnaskedWindow& operator=(const UnaskedWindow&) = delete;

    private:
        const std::shared_ptr<WindowFamily> m_family;
    };

    // Whether a page of the family may open one more window the user did not ask for.
    bool MayOpenUnasked() const { return m_unaskedOpen < kUnaskedLimit; }

private:
    int m_unaskedOpen = 0;
};
