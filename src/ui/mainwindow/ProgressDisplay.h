#pragma once

class CommandBars;
class QAction;
class QLabel;
class QProgressBar;
class QWidget;

// The main window's page-load progress: two progress bars (the suite look and the common
// look; the visual theme puts one of them in the status bar's progress pane) and the
// animation button of the menu bar.
class ProgressDisplay
{
public:
    // The bars are children of owner until a theme places one in the pane.
    ProgressDisplay(QWidget& owner, CommandBars& bars);

    QProgressBar* ProgressBar1; // the suite look, themes 5 and 6
    QProgressBar* ProgressBar2; // the common look, every other theme
    // Set while a theme change swaps the bars: the browser windows' reports wait meanwhile.
    bool bResetProgress = false;

    // The status bar's pane and the menu bar's animation button, once the bars are built.
    void Attach(QLabel* pane, QAction* animButton);
    // Puts the bar of the look (suite or common) in the pane and the other one aside.
    void ShowBarOfLook(bool suite);

    void SetPaneVisible(bool visible);
    void SetBar(bool suiteBar, int max, int value);
    void SetAnimButtonIcon(int iconId);
    void SetAnimButtonToolTip(const QString& toolTip);
    void SetAnimButtonVisible(bool visible);

private:
    QWidget& m_owner;
    CommandBars& m_bars;
    QLabel* m_pane = nullptr;
    QAction* m_animButton = nullptr;
};
