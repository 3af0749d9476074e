#pragma once

// A progress window of another subsystem as the long job it follows drives it: the job moves
// the bar; the window closes when the job lets go of it, on every way out.
class JobProgress
{
public:
    virtual ~JobProgress() = default;
    virtual void SetValue(int value) = 0;
};
