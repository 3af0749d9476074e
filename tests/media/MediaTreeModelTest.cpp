/*
 * Checks that the Qt item model over a MediaTree follows changes made to the tree itself. The
 * tests call the tree alone, for adding, sorting, renaming, clearing and resetting, and then read
 * the result through the model's indexes and roles. A model tester attached in the fixture ends
 * the run as soon as a change breaks the rules of Qt's item models.
 */
#include "media/MediaTreeModel.h"
#include "media/MediaNodes.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QStringList>

namespace {

// The texts of a node's direct children in tree order, for comparing a whole level at once.
QStringList mediaTreeTexts(const MediaTree& tree, int node)
{
    QStringList texts;
    for (int child : tree.Children(node))
        texts << tree.Text(child);
    return texts;
}

// The model is checked after every change by Qt's own tester; the cases change the tree alone.
class MediaTreeModelTest : public ::testing::Test
{
protected:
    // The order of these members matters: the model needs the tree, the tester needs the model,
    // and the top node comes last so that its insertion is already watched. Destruction runs the
    // other way round.
    MediaTree tree;
    MediaTreeModel model{tree};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    int top = tree.AddChild(MediaTree::kRoot, "Media Library", MediaNodes::KindTag(mntLibraryRoot), 1);
};

TEST_F(MediaTreeModelTest, ASortedLevelKeepsItsTextsInOrderAlsoForLaterChildren)
{
    const int genres = tree.AddChild(top, "Genre", MediaNodes::KindTag(mntGenreCategory), 10);
    tree.AddChild(genres, "rock", "18", 10);
    tree.AddChild(genres, "Jazz", "18", 10);
    // Sorts the children already there, rock and Jazz, and keeps the level sorted for those that
    // follow.
    tree.SetSorted(genres, true);
    EXPECT_EQ(mediaTreeTexts(tree, genres), (QStringList{"Jazz", "rock"}));
    for (const char* text : {"Blues", "Rock", "zydeco", "jazz"})
        tree.AddChild(genres, text, "18", 10);
    // Without regard to case; an equal text goes after the ones already there.
    EXPECT_EQ(mediaTreeTexts(tree, genres), (QStringList{"Blues", "Jazz", "jazz", "rock", "Rock", "zydeco"}));
    // The model has to show the same rows as the tree, not just hold the same texts.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(model.index(row, 0, model.IndexOf(genres)).data().toString(),
                  mediaTreeTexts(tree, genres)[row]);

    // An unsorted level keeps the order of adding; sorting it once leaves later children last.
    const int audio = tree.AddChild(top, "Audio Files", MediaNodes::KindTag(mntAudioRoot), 4);
    for (const char* text : {"b", "C", "a"})
        tree.AddChild(audio, text, "000", 2);
    EXPECT_EQ(mediaTreeTexts(tree, audio), (QStringList{"b", "C", "a"}));
    // A persistent index follows its node through the sort: "C" moves from row 1 to row 2 when "a"
    // comes to the front.
    const QPersistentModelIndex songC = model.index(1, 0, model.IndexOf(audio));
    tree.SortChildren(audio);
    tree.AddChild(audio, "A", "000", 2);
    EXPECT_EQ(mediaTreeTexts(tree, audio), (QStringList{"a", "b", "C", "A"}));
    EXPECT_EQ(songC.row(), 2);
    EXPECT_EQ(songC.data().toString(), "C");
    EXPECT_FALSE(tree.Sorted(audio));
}

TEST_F(MediaTreeModelTest, TheModelFollowsTextsRemovalsAndResets)
{
    const int audio = tree.AddChild(top, "Audio Files", MediaNodes::KindTag(mntAudioRoot), 4);
    const int placeholder = tree.AddChild(audio, "(...)", MediaNodes::KindTag(mntPlaceholder), 3);
    // This index stays usable while the children change, since the audio node itself keeps its row
    // and parent.
    const QModelIndex audioIndex = model.IndexOf(audio);
    EXPECT_EQ(model.rowCount(audioIndex), 1);
    EXPECT_EQ(model.data(model.IndexOf(placeholder), MediaTreeModel::TagRole).toString(), "22");
    EXPECT_EQ(model.data(model.IndexOf(placeholder), MediaTreeModel::ImageRole).toInt(), 3);
    EXPECT_EQ(model.NodeOf(model.IndexOf(placeholder)), placeholder);
    EXPECT_EQ(model.parent(model.IndexOf(placeholder)), audioIndex);

    tree.ClearChildren(audio);
    EXPECT_FALSE(model.hasChildren(audioIndex));
    // A node removed from the tree has no index any more; its old number gives an invalid one.
    EXPECT_FALSE(model.IndexOf(placeholder).isValid());
    for (int i = 0; i < 12; ++i)
        tree.AddChild(audio, QStringLiteral("Song %1").arg(i), MediaNodes::ItemTag(i, mntAudioIt), 2);
    tree.SetText(audio, "Audio Files (12)");
    EXPECT_EQ(model.data(audioIndex).toString(), "Audio Files (12)");
    EXPECT_EQ(model.rowCount(audioIndex), 12);

    tree.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    tree.AddChild(MediaTree::kRoot, "Media Library", MediaNodes::KindTag(mntLibraryRoot), 1);
    EXPECT_EQ(model.rowCount(), 1);
}

} // namespace
