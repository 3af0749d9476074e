/*
 * Checks the window size computed for the media being played. Each case starts from the same
 * window, changes a few facts and compares the resulting frame and the resized flag. The size is
 * built up from the media's own size, room for the player's controls, the height of the visible
 * bars and the frame around the client area. BarBand, which gives the height of the bars, is also
 * tested by itself.
 */
#include "media/MediaWindowFit.h"

#include <gtest/gtest.h>

namespace {

// A window 600 by 500 whose frame takes 10 by 30 around its client area.
MediaWindowFit::Facts fitFacts()
{
    MediaWindowFit::Facts facts;
    // The difference between frame and client, 10 across and 30 down, is part of every computed
    // size below.
    facts.frame = QSize(600, 500);
    facts.client = QSize(590, 470);
    facts.isPlayerWindow = true;
    // With these two flags on, a fit is allowed; the last cases switch them off one at a time.
    facts.hasCurrentMedia = true;
    return facts;
}

// One change to the common facts with the size and flag it must lead to.
struct FitCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*adjust)(MediaWindowFit::Facts&);
    QSize frame;
    bool resized;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class MediaWindowFitTable : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(MediaWindowFitTable, GivesTheSizeForTheMedia)
{
    MediaWindowFit::Facts facts = fitFacts();
    GetParam().adjust(facts);
    const MediaWindowFit::Fit fit = MediaWindowFit::FitMediaWindow(facts);
    EXPECT_EQ(fit.frame, GetParam().frame);
    EXPECT_EQ(fit.resized, GetParam().resized);
}

// Bars 30 high at the top of the client area: the address bar and the toolbar on one row, the
// animation bar beside them.
const QList<QRect> kFitBars = {QRect(100, 200, 50, 30), QRect(150, 200, 300, 30), QRect(450, 205, 40, 25)};

// The expected sizes can be worked out by hand. Audio is a strip of 240 by 64, and the frame makes
// it 250 by 94. Video of 320 by 240 gets 64 more in height for the controls: 320 + 10 = 330 and
// 240 + 64 + 30 = 334.
INSTANTIATE_TEST_SUITE_P(
    Media, MediaWindowFitTable,
    ::testing::Values(FitCase{"AudioIsAStrip", [](MediaWindowFit::Facts& f) { f.audio = true; },
                              QSize(250, 94), true},
                      FitCase{"AudioPlaylistTakesThePlayersHeight",
                              [](MediaWindowFit::Facts& f) {
                                  f.audio = true;
                                  // A playlist takes the player's height in place of the strip's
                                  // 64: 120 + 30 = 150.
                                  f.playlist = true;
                                  f.playerHeight = 120;
                              },
                              QSize(250, 150), true},
                      FitCase{"VideoTakesItsSizeAndRoomForControls",
                              [](MediaWindowFit::Facts& f) {
                                  f.imageSourceWidth = 320;
                                  f.imageSourceHeight = 240;
                              },
                              QSize(330, 334), true},
                      FitCase{"BandCountsWhileTheAnimationBarShows",
                              [](MediaWindowFit::Facts& f) {
                                  f.imageSourceWidth = 320;
                                  f.imageSourceHeight = 240;
                                  // The bars add their band of 30 to the height: 334 becomes 364.
                                  f.visibleBars = kFitBars;
                                  f.animBarVisible = true;
                              },
                              QSize(330, 364), true},
                      FitCase{"NoBandWithoutTheAnimationBar",
                              [](MediaWindowFit::Facts& f) {
                                  f.audio = true;
                                  // The same bars are visible, but without the animation bar flag
                                  // they add nothing.
                                  f.visibleBars = kFitBars;
                              },
                              QSize(250, 94), true},
                      FitCase{"NarrowVideoKeepsTheWidth",
                              [](MediaWindowFit::Facts& f) {
                                  // Below 240 the width of the window is kept, while the height
                                  // still follows the video: 150 + 64 + 30 = 244.
                                  f.imageSourceWidth = 200;
                                  f.imageSourceHeight = 150;
                              },
                              QSize(600, 244), true},
                      FitCase{"TinyPictureKeepsBothSides",
                              [](MediaWindowFit::Facts& f) {
                                  // A height of 50 is below 64, so both sides keep the window's
                                  // size. The flag is still true: it tells that a fit took place,
                                  // not that the size changed.
                                  f.imageSourceWidth = 100;
                                  f.imageSourceHeight = 50;
                              },
                              QSize(600, 500), true},
                      FitCase{"ThresholdsAreInclusive",
                              [](MediaWindowFit::Facts& f) {
                                  // Exactly 240 by 64 is still fitted: 240 + 10 = 250 and 64 + 64
                                  // + 30 = 158.
                                  f.imageSourceWidth = 240;
                                  f.imageSourceHeight = 64;
                              },
                              QSize(250, 158), true},
                      FitCase{"MaximisedIsLeftAlone",
                              [](MediaWindowFit::Facts& f) {
                                  f.audio = true;
                                  // For a maximised or minimised window the frame comes back
                                  // unchanged and the flag is false.
                                  f.windowState = 2;
                              },
                              QSize(600, 500), false},
                      FitCase{"MinimisedIsLeftAlone",
                              [](MediaWindowFit::Facts& f) {
                                  f.audio = true;
                                  f.windowState = 1;
                              },
                              QSize(600, 500), false},
                      FitCase{"NoMediaYet", [](MediaWindowFit::Facts& f) { f.hasCurrentMedia = false; },
                              QSize(600, 500), false},
                      FitCase{"NoPlayerPage",
                              [](MediaWindowFit::Facts& f) {
                                  f.audio = true;
                                  f.isPlayerWindow = false;
                              },
                              QSize(600, 500), false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(MediaWindowFit, TheBandSpansTheVisibleBars)
{
    EXPECT_EQ(MediaWindowFit::BarBand({}), 0);
    // The band runs from the highest top edge to the lowest bottom edge, 200 to 230, and is not
    // the sum of the heights.
    EXPECT_EQ(MediaWindowFit::BarBand(kFitBars), 30);
    // From 10 to 65, so the gap between the rows, 30 to 40, is counted too.
    EXPECT_EQ(MediaWindowFit::BarBand({QRect(0, 10, 10, 20), QRect(0, 40, 10, 25)}), 55); // two rows
}

} // namespace
