// The program's login word, kept only as a salted hash.
//
//   HashLoginWord(word)             a new record "PBKDF2-SHA256$<iterations>$<salt>$<hash>" (base64
//                                   salt and hash; PBKDF2-HMAC-SHA256 over the word's UTF-8 bytes with
//                                   a fresh random salt); the word cannot be recovered from it
//   IsLoginWordHash(record)         the record is well formed
//   VerifyLoginWord(word, record)   the word gives the record's hash (exact: case and every character
//                                   count); false for a damaged record
//   CheckNewLoginWord(word, again)  validation of a new word typed twice: not empty, at most
//                                   MaxLoginWordLength characters, both entries the same
#pragma once

#include <QString>

inline constexpr int MaxLoginWordLength = 64;
inline constexpr int LoginHashIterations = 210000;

QString HashLoginWord(const QString &word);
bool IsLoginWordHash(const QString &record);
bool VerifyLoginWord(const QString &word, const QString &record);

enum class NewLoginWordCheck {
    Ok,
    Empty,    // the new word is empty
    TooLong,  // more than MaxLoginWordLength characters
    Mismatch, // the second entry differs from the first
};

NewLoginWordCheck CheckNewLoginWord(const QString &word, const QString &repeated);
