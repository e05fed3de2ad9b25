// The survival data points reader: any text gives at most kMaxDataPoints finite pairs, never a
// crash or a hang.

#include "FuzzSupport.h"

#include "state/GraphFiles.h"

#include <cmath>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    std::istringstream in{std::string(fuzz::Bytes(data, size))};
    const DataPoints points = ParseDataPoints(in);
    if (points.doses.size() != points.fractions.size()) {
        fuzz::Broken("doses and surviving fractions differ in number");
    }
    if (points.doses.size() > kMaxDataPoints) {
        fuzz::Broken("more data points than the reader takes");
    }
    for (std::size_t i = 0; i < points.doses.size(); ++i) {
        if (!std::isfinite(points.doses[i]) || !std::isfinite(points.fractions[i])) {
            fuzz::Broken("a data point is not finite");
        }
    }
    return 0;
}
