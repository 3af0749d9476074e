#include "platform/ui/WrappedText.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

// A word longer than the line (a long name or path) breaks anywhere: the text asks for no width
// of its own, stays inside what its layout gives it and grows downwards instead.
TEST(WrappedText, AWordLongerThanTheLineBreaksAnywhereAndGrowsDownwards)
{
    QWidget holder;
    auto* layout = new QVBoxLayout(&holder);
    auto* text = new WrappedText(&holder);
    layout->addWidget(text);
    layout->addStretch();
    holder.resize(200, 400);
    holder.show();
    text->setText(QStringLiteral("Short words."));
    settle();
    const int oneLine = text->height();
    EXPECT_LE(oneLine, 2 * text->fontMetrics().lineSpacing());

    const QString longName(300, u'W');
    text->setText(QStringLiteral("The layout \"%1\" is left out.").arg(longName));
    settle();
    EXPECT_EQ(holder.width(), 200);
    EXPECT_LE(text->width(), 200);
    EXPECT_LT(holder.minimumSizeHint().width(), 200);
    EXPECT_GT(text->height(), 3 * oneLine) << "the name goes on over the lines below";
    EXPECT_EQ(text->text(), QStringLiteral("The layout \"%1\" is left out.").arg(longName));

    // Wider, it needs fewer lines.
    const int narrowHeight = text->height();
    holder.resize(600, 400);
    settle();
    EXPECT_LT(text->height(), narrowHeight);
}
