#pragma once

#include "platform/ui/CommandBars.h"

#include <algorithm>
#include <span>

// A window's command table: one row per command id (or numbered range of ids) with what its
// controls show and what it does. The window's bar builder reads caption, icon, flags and keys
// from the row and decides only where a control stands; the window's dispatcher runs the row's
// handler. Target is what the handlers act on, usually the window's dispatcher.

// A key combination that runs a command: modifier (CommandBars::kShift, kControl, kAlt) and
// virtual-key code; a zero code binds nothing.
struct CommandKey
{
    int modifier = 0;
    int virtualKey = 0;
};

template <class Target> struct CommandRow
{
    int id;
    int last = 0; // the last id of a numbered range sharing this row; 0 for a single id
    int text = 0; // UI text id of the caption; 0 where the builder gives the caption
    int icon = 0;
    unsigned flags = 0; // CommandBars::EntryFlag, and the window's own flags above them
    CommandKey key{};
    CommandKey otherKey{};
    // What the command does with the id that ran it; none for a menu that only opens.
    void (*run)(Target& target, int id) = nullptr;

    bool Covers(int command) const { return command == id || (command > id && command <= last); }
};

// Where one control of a row stands: what differs between copies of a command in several bars.
struct CommandPlacement
{
    bool sep = false;
    CommandBars::DisplayStyle style = CommandBars::DisplayDefault;
    unsigned flags = 0; // added to the row's flags (kHidden, kStaysOpen, ...)
};

// The first row covering the id, in the table's order; none when no row does.
template <class Target>
const CommandRow<Target>* FindCommandRow(std::span<const CommandRow<Target>> rows, int id)
{
    const auto row = std::ranges::find_if(rows, [id](const CommandRow<Target>& r) { return r.Covers(id); });
    return row == rows.end() ? nullptr : &*row;
}

// The row of an id that a window's bar builder places: every placed id has one.
template <class Target>
const CommandRow<Target>& PlacedCommandRow(std::span<const CommandRow<Target>> rows, int id)
{
    static const CommandRow<Target> none{.id = 0};
    const CommandRow<Target>* row = FindCommandRow(rows, id);
    Q_ASSERT_X(row, "PlacedCommandRow", "a control without a row in its window's command table");
    return row ? *row : none;
}

// The construction entry of one control of the row (id: the row's own or one of its range).
template <class Target>
CommandBars::Entry CommandEntry(const CommandRow<Target>& row, int id, const CommandPlacement& place)
{
    // Flags of the window's own are no business of the bars.
    constexpr unsigned barFlags = CommandBars::kFirstWindowFlag - 1;
    return {.id = id,
            .text = row.text,
            .icon = row.icon,
            .sep = place.sep,
            .style = place.style,
            .flags = (row.flags | place.flags) & barFlags};
}

// Binds every key of the table to its row's command.
template <class Target> void BindCommandKeys(CommandBars& bars, std::span<const CommandRow<Target>> rows)
{
    for (const CommandRow<Target>& row : rows) {
        for (const CommandKey& key : {row.key, row.otherKey}) {
            if (key.virtualKey != 0)
                bars.addKeyBinding(key.modifier, key.virtualKey, row.id);
        }
    }
}
