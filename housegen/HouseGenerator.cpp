/*
 * Turns a seed and a difficulty into a house plan or its text, with one random stream running
 * through the layout and then the furnishing.
 */
#include "housegen/HouseGenerator.h"

#include "housegen/HouseLayout.h"
#include "housegen/HouseRandom.h"
#include "housegen/HouseWriter.h"

HousePlan HouseGenerator::Plan(unsigned long long seed, int difficulty) {
    HousePlan plan;
    plan.seed = seed;
    plan.difficulty = difficulty;
    // Each difficulty draws its own stream: seed 7 at difficulty 2 is not seed 7 at 1 grown.
    HouseRandom random(seed * 0x100000001B3ull + static_cast<unsigned long long>(difficulty));
    const HouseDifficulty rules = HouseDifficulty::For(difficulty);
    HouseLayout::Build(plan, rules.rooms, random);
    // Furnishing needs the finished rooms, and a draw added in the layout shifts the numbers drawn
    // here.
    HouseFurnisher(plan, FurnitureCatalog::Shipped(), random).Furnish(rules);
    return plan;
}

std::string HouseGenerator::Generate(unsigned long long seed, int difficulty) {
    return HouseWriter::Write(Plan(seed, difficulty));
}
