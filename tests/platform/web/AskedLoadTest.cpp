#include "platform/web/AskedLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using End = AskedLoad::End;

// One report or act, and for an end whether it is to be taken as reported amiss.
struct Step
{
    enum Kind
    {
        Ask,
        Refuse,
        Start,
        Finish,
        Forget
    } kind;
    const char* url = "";
    End end = End::Succeeded;
    bool amiss = false;
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
};

Step ask(const char* url)
{
    return {Step::Ask, url};
}
Step refuse()
{
    return {Step::Refuse};
}
Step start(const char* url)
{
    return {Step::Start, url};
}
Step finish(const char* url, End end, bool amiss)
{
    return {Step::Finish, url, end, amiss};
}
Step forget()
{
    return {Step::Forget};
}

constexpr const char* kAsked = "http://127.0.0.1/asked.html";
constexpr const char* kRefused = "vantrel://misc/x.png";
constexpr const char* kOther = "http://127.0.0.1/other.html";

} // namespace

// The end of a refused navigation of the page's that the engine reports as the program's load
// is taken as amiss, once; every end with a verdict of its own, and every other load's, is not.
TEST(AskedLoad, OnlyTheRefusedLoadsEndReportedAsTheAskedLoadsIsAmissAndOnlyOnce)
{
    const Case cases[] = {
        {"the refused load's abort, before the asked load's start",
         {refuse(), ask(kAsked), finish(kAsked, End::Aborted, true), start(kAsked),
          finish(kAsked, End::Succeeded, false)}},
        {"a late end with no verdict after the refused load's own end",
         {refuse(), finish(kRefused, End::Aborted, false), ask(kAsked), start(kAsked),
          finish(kAsked, End::FailedWithoutVerdict, true), start(kAsked),
          finish(kAsked, End::Succeeded, false)}},
        {"judged amiss once only",
         {ask(kAsked), start(kAsked), finish(kAsked, End::FailedWithoutVerdict, true), start(kAsked),
          finish(kAsked, End::FailedWithoutVerdict, false)}},
        {"no content or a download, asked while another load is under way",
         {ask(kAsked), finish(kAsked, End::Aborted, false)}},
        {"the same after a refused load's end was heard",
         {refuse(), finish(kRefused, End::Aborted, false), ask(kAsked), finish(kAsked, End::Aborted, false)}},
        {"an abort after the asked load's start",
         {refuse(), ask(kAsked), start(kAsked), finish(kAsked, End::Aborted, false)}},
        {"ends with a verdict",
         {refuse(), ask(kAsked), finish(kAsked, End::Failed, false), ask(kAsked), start(kAsked),
          finish(kAsked, End::Succeeded, false)}},
        {"another address started in its place",
         {refuse(), ask(kAsked), start(kOther), finish(kAsked, End::FailedWithoutVerdict, false)}},
        {"stopped, or another way taken (Back, Forward, a reload)",
         {refuse(), ask(kAsked), forget(), finish(kAsked, End::Aborted, false)}},
        {"the end of an address the program did not ask for",
         {refuse(), finish(kOther, End::FailedWithoutVerdict, false)}},
    };
    for (const Case& c : cases) {
        AskedLoad load;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.kind) {
            case Step::Ask:
                load.Ask(QUrl(step.url), 0);
                break;
            case Step::Refuse:
                load.PageNavigationRefused();
                break;
            case Step::Start:
                load.Started(QUrl(step.url));
                break;
            case Step::Forget:
                load.Forget();
                break;
            case Step::Finish:
                EXPECT_EQ(load.EndsAmiss(QUrl(step.url), step.end), step.amiss)
                    << c.name << ", step " << i + 1 << " (" << step.url << ")";
                break;
            }
        }
    }
}
