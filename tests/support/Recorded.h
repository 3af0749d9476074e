#pragma once

#include <QList>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include <iterator>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>

// What a test recorded, in order (the boxes a dialog showed, the signals an object emitted): a
// list whose entries a test reads by position. Reading one that was not recorded (the first or
// last of none, a position past the end, taking the first of none) is a failure at the test's
// line that says which was expected and what was recorded, and answers a stand-in that says
// none was recorded: the test goes on failing in words rather than ending its program, and its
// later cases still report. A wait that polls an entry checks `isEmpty()` or `size()` first,
// as a failure here is not taken back when the entry comes. `List` is the list recorded into,
// made with the arguments that follow the description.
template <typename Entry, typename List = QList<Entry>> class Recorded : public List
{
public:
    using Describe = QString (*)(const Entry&);

    // `what` names one entry ("message box"), `happened` what befell it ("shown"); `describe`
    // says what one held.
    template <typename... ListArguments>
    Recorded(std::string what, const char* happened, Entry standIn, Describe describe,
             ListArguments&&... listArguments)
        : List(std::forward<ListArguments>(listArguments)...), m_what(std::move(what)), m_happened(happened),
          m_standIn(std::move(standIn)), m_describe(describe)
    {}

    const Entry& first(std::source_location where = std::source_location::current()) const
    {
        return entry(0, "the first", where);
    }
    const Entry& front(std::source_location where = std::source_location::current()) const
    {
        return entry(0, "the first", where);
    }
    const Entry& last(std::source_location where = std::source_location::current()) const
    {
        return entry(this->size() - 1, "the last", where);
    }
    const Entry& back(std::source_location where = std::source_location::current()) const
    {
        return entry(this->size() - 1, "the last", where);
    }
    const Entry& at(qsizetype i, std::source_location where = std::source_location::current()) const
    {
        return entry(i, "number " + std::to_string(i + 1), where);
    }
    // An operator takes no location: the failure names the position and the test's name.
    const Entry& operator[](qsizetype i) const { return at(i); }
    Entry takeFirst(std::source_location where = std::source_location::current())
    {
        const Entry taken = entry(0, "the first", where);
        if (!this->isEmpty())
            this->removeFirst();
        return taken;
    }

private:
    const Entry& entry(qsizetype i, const std::string& which, const std::source_location& where) const
    {
        if (i >= 0 && i < this->size())
            return List::at(i);
        std::string seen = "none was " + m_happened;
        if (!this->isEmpty()) {
            seen = std::to_string(this->size()) + (this->size() == 1 ? " was " : " were ") + m_happened + ":";
            for (const Entry& recorded : *this)
                seen += "\n  " + m_describe(recorded).toStdString();
        }
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "Expected " << which << " " << m_what << " " << m_happened << ", but " << seen;
        return m_standIn;
    }

    std::string m_what;
    std::string m_happened;
    Entry m_standIn;
    Describe m_describe;
};

// The signals an object emitted, each as the list of its arguments, as a QSignalSpy records
// them, read by position as every recorded list: a signal that did not come is a failure naming
// it ("Expected the first "loadFinished(bool)" signal emitted, but none was emitted"), and the
// stand-in read holds as many arguments as the signal has, each an invalid QVariant.
class RecordedSignals : public Recorded<QList<QVariant>, QSignalSpy>
{
public:
    template <typename Signal>
    RecordedSignals(const typename QtPrivate::FunctionPointer<Signal>::Object* sender, Signal signal)
        : Recorded(nameOf(QMetaMethod::fromSignal(signal)), "emitted",
                   QList<QVariant>(QMetaMethod::fromSignal(signal).parameterCount()), describeArguments,
                   sender, signal)
    {}

private:
    static std::string nameOf(const QMetaMethod& signal)
    {
        return '"' + signal.methodSignature().toStdString() + "\" signal";
    }
    static QString describeArguments(const QList<QVariant>& arguments);
};

// The list (a Qt or standard one) holds at least `count` entries, so that a test may read them by position:
// ASSERT_TRUE(holdsEntries(windows, 2, "open window")) fails with "expected 2 open window(s) or
// more, saw 1" where reading the second would end the test program.
template <typename List>
::testing::AssertionResult holdsEntries(const List& list, qsizetype count, const char* what)
{
    const auto size = static_cast<qsizetype>(std::size(list));
    if (size >= count)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "expected " << count << " " << what << "(s) or more, saw ";
    if (size == 0)
        failure << "none";
    else
        failure << size;
    return failure;
}

// Entry i of a list (a Qt or standard one) read where a test cannot end (a helper that answers
// a value, a case table's lambda): one past its end is a failure at the caller's line that says
// what was expected and how many the list held, and the answer a default value (0, "", an empty
// entry), so that the test goes on failing in words. A list of pointers is checked with
// holdsEntries instead, as a null pointer would end the program.
template <typename List>
auto entryAt(const List& list, qsizetype i, const char* what,
             std::source_location where = std::source_location::current())
    -> std::decay_t<decltype(*std::begin(list))>
{
    const auto size = static_cast<qsizetype>(std::size(list));
    if (i >= 0 && i < size)
        return *std::next(std::begin(list), i);
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "Expected " << what << " number " << i + 1 << ", but the list held " << size;
    return {};
}
