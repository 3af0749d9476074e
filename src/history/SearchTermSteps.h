#pragma once

// The search terms' part of the main window's load and unload: the history store runs these
// steps with its own, the web search keeps the terms.
class SearchTermSteps
{
public:
    virtual ~SearchTermSteps() = default;

    // Reads the terms and fills the search box's list with them.
    virtual void LoadSearchTerms() = 0;
    // Writes the terms; nothing when they were never read (a second start).
    virtual void SaveSearchTerms() = 0;
};
