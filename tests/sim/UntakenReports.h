#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zefo {

// What becomes of the reports a simulator still holds when it goes away,
// nobody having taken them: a test run fails its test with them, a person
// trying the program by hand reads them on the standard error.
using UntakenReportsSink = std::function<void(const std::vector<std::string>& reports)>;

// An empty sink writes them to the standard error again.
void SetUntakenReportsSink(UntakenReportsSink sink);
// A simulator's destructor hands over what nobody took; nothing when empty.
void HandOverUntakenReports(const std::vector<std::string>& reports);

} // namespace zefo
