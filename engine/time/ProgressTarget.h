#pragma once
// What a progress action drives: anything with a percentage from 0 to 100 (the radial progress
// timer, a loading bar). Implemented by nodes next to Node.
namespace eng {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace eng
