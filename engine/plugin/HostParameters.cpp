#include "HostParameters.h"
#include "ParameterTable.h"
#include "ProgramData.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
const ParameterTable& table() { return ParameterTable::get(); }

// Nearest integer, halves to the even neighbour, from a single-precision product.
int roundHalfEven (float value) noexcept
{
    return (int) std::nearbyint (value);
}
}

// Parameters whose range starts below zero (the arpeggiator notes, -1..127,
// stored as 255 for -1) report (value - minimum) / (maximum - minimum), so
// the host always sees 0..1 and every value survives the trip through the
// host unchanged.
float HostParameters::hostValueOf (int parameterIndex, int modelValue) noexcept
{
    const int maximum = table().getMaximum (parameterIndex);
    const int minimum = table().getMinimum (parameterIndex);

    if (maximum <= 0)
        return 0.0f;

    float normalised;

    if (parameterIndex < ProgramLayout::size && minimum < 0)
        normalised = (float) (table().storedToValue (parameterIndex, modelValue) - minimum) / (float) (maximum - minimum);
    else
        normalised = (float) modelValue / (float) maximum;

    return juce::jlimit (0.0f, 1.0f, normalised);
}

int HostParameters::modelValueFromHost (int parameterIndex, float hostValue) noexcept
{
    const int maximum = table().getMaximum (parameterIndex);
    const int minimum = table().getMinimum (parameterIndex);
    const float x = juce::jlimit (0.0f, 1.0f, hostValue);

    if (parameterIndex < ProgramLayout::size && minimum < 0)
        return (minimum + roundHalfEven ((float) (maximum - minimum) * x)) & 0xff;

    // v = maximum * x keeps saved automation meaning what it meant; a value
    // below the range (x near 0 on "BPM", 30..250) is raised to the minimum.
    return juce::jmax (minimum, roundHalfEven ((float) maximum * x));
}
