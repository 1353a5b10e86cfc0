#pragma once
// What a posting or check hands back to its screen: success, or the message
// to show the person (the screen keeps its input on failure). A posting that
// wrote something returns Posted<T>, which carries what it wrote (the number
// drawn, the new row's key) besides the outcome.

#include <QString>
#include <initializer_list>
#include <utility>

struct Outcome {
    bool ok = true;
    QString message;

    static Outcome success(const QString& message = {}) { return {true, message}; }
    static Outcome failure(const QString& message) { return {false, message}; }
    explicit operator bool() const { return ok; }
};

// A field a document needs, and whether it is missing.
struct RequiredField {
    const char* name;  // as the refusal names it, e.g. "发票类型"
    bool missing;
};

// Refuses when fields are missing, naming only those, in the order given:
// "发票类型、仓库不能为空。"; with every field missing it is the document's
// whole list.
inline Outcome requireFields(std::initializer_list<RequiredField> fields) {
    QString names;
    for (const RequiredField& f : fields)
        if (f.missing)
            names += (names.isEmpty() ? QString() : QStringLiteral("、")) + QString::fromUtf8(f.name);
    return names.isEmpty() ? Outcome::success() : Outcome::failure(names + QStringLiteral("不能为空。"));
}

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
