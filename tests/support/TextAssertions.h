#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// Assertions on texts whose failure says in words what was expected and what was seen, where
// EXPECT_TRUE(text.contains(part)) would print only the expression and "false".

// The text holds the part: EXPECT_TRUE(holdsText(notice, expected)).
::testing::AssertionResult holdsText(const QString& text, const QString& part);

// Two texts too long to print whole are the same; a difference is told by where it starts, the
// two lengths and a few characters of each side from there.
::testing::AssertionResult sameText(const QString& seen, const QString& expected);
::testing::AssertionResult sameText(const QByteArray& seen, const QByteArray& expected);
