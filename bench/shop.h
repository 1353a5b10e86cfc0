#pragma once
// A large shop of every kind for the measurements: customers, vehicles,
// suppliers, parts with their stock rows, sales, repair orders with their
// requisitions, stock-ins, membership cards with their movements, and the
// follow-ups, appointments and complaints of customer care. The rows are
// written in bulk by statements the
// engine runs itself (one insert per table over a sequence), then the
// program's own upgrade indexes them, as it would a shop's database on the
// first start of a new release. Built once per size and kept.

#include "data/database.h"

#include <QDate>

struct ShopSize {
    int customers = 1000000;
    int vehicles = 200000;
    int suppliers = 1000;
    int parts = 200000;  // and as many stock rows
    int sales = 200000;
    int saleLines = 1000000;
    int repairOrders = 100000;
    int requisitions = 100000;
    int requisitionLines = 300000;
    int stockIns = 20000;
    int stockInLines = 200000;
    int cards = 50000;  // membership cards of every 20th customer
    int cardMovements = 500000;
    int followUps = 50000;  // of half the repair orders
    int appointments = 10000;
    int complaints = 2000;
    // Every count times `factor` (at least 10 of each).
    static ShopSize scaled(double factor);
};

struct Shop {
    Engine engine = Engine::SQLite;
    QString folder;   // SQLite: the folder of the database file
    ServerLink link;  // PostgreSQL: the database
    ShopSize size;
    QDate firstDay;  // documents fall on the days from firstDay to today
    QDate lastDay;
};

// Builds the shop unless it is there complete; false (with the reason on
// stderr) when it cannot be built.
bool buildShop(Shop& shop);
// Opens the shop's database for the program.
bool openShop(const Shop& shop, Database& db, const QString& connectionName = QStringLiteral("garage"));
