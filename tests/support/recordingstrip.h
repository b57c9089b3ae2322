#pragma once
// A progress strip that remembers what a walk did to it.

#include "conversion/progress.h"

#include <vector>

class RecordingStrip : public ProgressStrip {
public:
    double width() const override { return 1500; }
    void show() override { shown = true; }
    void setFill(double twips) override { fills.push_back(twips); }
    void yield() override { ++yields; }

    bool shown = false;
    std::vector<double> fills;
    int yields = 0;
};
