#pragma once

#include "history/HistoryPageDay.h"
#include "ui/plug/ToolPage.h"

#include <QObject>
#include <QString>

#include <functional>

class BrowsingHistory;
class QAction;

// The tool panel's history page (tab 2): every recorded visit of every day file in the panel's
// history list, grouped by day (today's group open and selected, the others closed). One entry
// or the checked ones open in the window they were recorded in (a feed window, a media window,
// a page with its bars); a day, the checked entries or one row are deleted after a question,
// in step with the day files through the BrowsingHistory service. The rows carry the numbers
// the day files hold (HistoryPageDay) and their addresses, so a deletion never hits another
// entry.
class HistoryPage : public QObject, public ToolPage
{
    Q_OBJECT

public:
    explicit HistoryPage(const ToolPageSite& site);

    // --- the page in the panel
    void Load() override;
    // Fills an empty list; 327 disabled, 326 enabled.
    void Show() override;
    bool Execute(int id) override;
    bool KeyAction(ToolKey key) override;

    // --- the commands
    // Refills the list from the day files (326, F5).
    void LoadHistoryList();
    // Opens every checked entry, after the notice when more than 10 are checked (327, Ctrl+S).
    void OpenSelectedHistory();
    // Checks every entry when none is checked, else unchecks all (Ctrl+A, the check column's
    // header).
    void ToggleHistoryChecks();
    // Opens the selected entry (Enter, a double click).
    void OpenHistoryItem();
    // With a group: deletes the day after a question; otherwise the checked entries (349).
    void DeleteHistorySelection(int group);
    // The Delete key on an entry's row: that entry, after a question.
    void DeleteHistoryRow(int record);

    // --- the command states
    bool HasCheckedHistoryRows(bool withGroups) const;
    void UpdateHistoryCommands();

    // The cells of a row beyond the list's columns: the day name of the file it was read from.
    static constexpr int kHistColDayName = 6;

private:
    void LoadHistoryDay(const QString& dayName, bool firstFill);
    // Tells once which day files the fill left out because they could not be read.
    void TellDaysLeftOut();
    void AddHistoryRow(const QString& dayName, const QDate& day, const HistoryPageDay::Row& row);
    void DeleteCheckedHistoryItems();
    void RemoveHistoryDayRows(int group);
    void TidyHistoryGroups();
    // Cuts the list's prefix off the group captions; today's group open, selected and shown,
    // the others closed.
    void ArrangeHistoryGroups();
    void ShowHistoryRowStatus(int record);
    void OpenRecord(int record);
    // Asks a deletion's question; true for OK.
    bool ConfirmDeletion(const QString& text);
    // What follows every deletion: the pane active, the list focused, 349 by the checks.
    void FinishDeletion();
    bool AnyChecked() const;
    QString DayNameOf(int record) const;
    int NumberOf(int record) const;
    QString UrlOf(int record) const;
    void SetEnabled(int id, bool enabled);
    void OnKeyDown(int key);
    void Run(const char* tag, const std::function<void()>& action);
    BrowsingHistory& History() const;

    ToolPageSite m_site;
    // A fill is running: it yields once per day file, and the page's commands wait for it.
    bool m_filling = false;
    // The day files the last fill left out, each with why, and those already told about.
    QStringList m_daysLeftOut;
    QStringList m_toldLeftOut;
};

// Makes the history page for each load of the panel; the program's wiring installs it on tab 2.
class HistoryPageMaker : public ToolPageMaker
{
public:
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) override;
};
