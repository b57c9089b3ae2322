#pragma once
// What a long walk sees of the main window's progress strip (a frame and its
// fill). The window's strip also lets the event loop run, by time, when the fill is set;
// engines that run without a window get a strip that does nothing.

class ProgressStrip {
public:
    virtual ~ProgressStrip() = default;
    virtual void show() {}
    // The frame's width in twips.
    virtual double width() const { return 1500; }
    // The fill's width in twips.
    virtual void setFill(double) {}
    // A point where the walk may let pending window events run.
    virtual void yield() {}

    static ProgressStrip& none()
    {
        static ProgressStrip strip;
        return strip;
    }
};

// The part [from, to) of a strip's width (shares of it) as a strip of its own, for one stage of a
// walk of several.
class PartOfStrip : public ProgressStrip {
public:
    PartOfStrip(ProgressStrip& whole, double from, double to) : whole_(whole), from_(from), to_(to) {}
    void show() override { whole_.show(); }
    double width() const override { return whole_.width(); }
    void setFill(double twips) override { whole_.setFill(whole_.width() * from_ + twips * (to_ - from_)); }
    void yield() override { whole_.yield(); }

private:
    ProgressStrip& whole_;
    const double from_;
    const double to_;
};
