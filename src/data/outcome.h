#pragma once
// What a posting or check hands back to its screen: success, or the message
// to show the person (the screen keeps its input on failure). A posting that
// wrote something returns Posted<T>, which carries what it wrote (the number
// drawn, the new row's key) besides the outcome.

#include <QString>
#include <utility>

struct Outcome {
    bool ok = true;
    QString message;

    static Outcome success(const QString& message = {}) { return {true, message}; }
    static Outcome failure(const QString& message) { return {false, message}; }
    explicit operator bool() const { return ok; }
};

template <class T>
struct Posted : Outcome {
    T value{};

    static Posted success(T written) {
        Posted p;
        p.value = std::move(written);
        return p;
    }
    static Posted failure(const QString& message) {
        Posted p;
        p.ok = false;
        p.message = message;
        return p;
    }
};
