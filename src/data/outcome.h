#pragma once
// What a posting or check hands back to its screen: success, or the message
// to show the person (the screen keeps its input on failure).

#include <QString>

struct Outcome {
    bool ok = true;
    QString message;

    static Outcome success(const QString& message = {}) { return {true, message}; }
    static Outcome failure(const QString& message) { return {false, message}; }
    explicit operator bool() const { return ok; }
};
