#pragma once
// Text helpers shared by many screens: money in Chinese capital numerals for
// printed documents, pinyin initials for the search columns, and GBK bytes
// (the code page of the spreadsheets and text limits our users know).

#include "data/money.h"

#include <QByteArray>
#include <QString>

// 1234.56 -> 壹仟贰佰叁拾肆元伍角陆分; 100 -> 壹佰元整; 1000001 -> 壹佰万零壹元整;
// 0 -> 零元整. Any amount the type holds; the sign is not read (callers turn
// a return's negative total positive first).
QString amountInWords(Decimal amount);

// Upper-case initials of the syllables of a Chinese name; other single-byte
// characters are copied; any other character (second-level, GBK-only or
// traditional ones, symbols, characters GBK lacks) adds nothing.
QString pinyinInitials(const QString& text);

// GBK bytes of a text; a character GBK cannot hold becomes "?".
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);
// Length of a text in GBK bytes (a Chinese character counts two).
int gbkLength(const QString& text);

// Version text of a program file: "major.minor.release.build", or the empty
// text when the file carries no version.
QString fileVersionText(const QString& path);
