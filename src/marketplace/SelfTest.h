#pragma once

#include "marketplace/ModeOutput.h"

#include <QString>

class FunPayLiveAPI;

// Runs the page readers over saved pages (hist.json, user.html, home.html in a folder) and
// reports what they found, for "--selftest".
namespace SelfTest {

// The account whose messages count as own in the saved history of the shipped fixtures.
constexpr qint64 ownUserId = 7401337;

ModeOutput run(const QString& folder, FunPayLiveAPI& api);

// Shortest decimal that reads back to the same number, always with a fractional part: 1500.0, 99.5.
QString number(double value);

}  // namespace SelfTest
