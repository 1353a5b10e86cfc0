#pragma once
// The signed-in operator, kept for the life of the program: posting screens
// store the name in their czy column, permission tests use the number.

#include <QString>

struct Operator {
    QString xh;   // number
    QString czy;  // name
};

namespace session {
const Operator& current();
void signIn(const Operator& op);
void signOut();
bool isSignedIn();
}  // namespace session
