#pragma once

#include "model/AppState.h"

#include <QDateTime>
#include <QList>

// The shape of a big shop, for measuring screens and the store at scale: how many of each record,
// and how long the dialogs are. Every field left at its default adds nothing.
struct BigStateShape {
    int dialogs = 0;
    // A short history in every dialog ...
    int messagesPerDialog = 0;
    // ... except these dialogs (by position), which get a long one.
    QList<int> longDialogs = {};
    int longDialogMessages = 0;
    // Message m carries m % wordsCycle extra words, so texts wrap onto differing numbers of lines.
    int wordsCycle = 9;
    int lots = 0;
    int orders = 0;
    // How many games the dialogs, lots and orders are spread over (1 to 25).
    int games = 8;
    int templates = 0;
    int rules = 0;
    int logEntries = 0;
    int statDays = 0;
    // Every date is counted back from this instant.
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
};

// The same state for the same shape, every time: nothing random, nothing read from the clock.
AppState bigState(const BigStateShape& shape);
