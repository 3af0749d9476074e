#pragma once

// Marks the stand-in of a subsystem that is not built yet: it answers "no" and does nothing.
// Services::NullNames lists the stand-ins still wired, so a test can tell when one outlives
// the work that should have replaced it.
class NullService
{
public:
    virtual ~NullService() = default;
};
