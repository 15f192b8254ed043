#pragma once
// The trivia host's side of the public chat: judging a chat line against the
// open question of the trivia window, and the competition score list.
#include <QString>

// Judges one chat line (sender and decoded text) on the hosting client. With
// a question open and a kind that takes chat answers, a text equal to the
// answer (letter case aside, nothing else forgiven) closes the question at
// once, announces the winner, pays GP (TRIVIAGP) or scores the competition,
// and starts the pause before the next question.
void CheckTriviaAnswer(const QString &nick, const QString &text);

// Adds points to the player's entry of the competition score list ("<score>
// <nick>"); a new player's entry goes to its sorted place, a known player's
// entry keeps its place.
void AddTriviaScore(const QString &nick, int points);

// Points of a competition question from the file's value: 0 to 10, rounded
// to the nearest whole number (halves to the even one); anything else is 0.
int TriviaPoints(const QString &value);

// GP of a variable-GP question from the file's value: its whole-number part;
// a missing, non-numeric or negative value pays nothing.
qint64 TriviaGp(const QString &value);
