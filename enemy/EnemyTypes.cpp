/*
 * Registers the enemy components under fixed names, which are literals: renaming a class does not
 * change the name it is registered under.
 */
#include "enemy/EnemyTypes.h"

#include "enemy/EmojiControl.h"
#include "enemy/EmojiElement.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyAnimator.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemyPickupTrigger.h"
#include "enemy/EnemySight.h"
#include "enemy/EnemySightArea.h"
#include "enemy/EnemyTaker.h"
#include "enemy/Home.h"
#include "enemy/HomePoint.h"
#include "heist/ItemData.h"
#include "platform/core/TypeRegistry.h"

void RegisterEnemyTypes(hh::TypeRegistry& registry) {
    registry.Add<EnemyData>("EnemyData");
    registry.Add<Enemy>("Enemy");
    registry.Add<EnemyAnimator>("EnemyAnimator");
    registry.Add<Home>("Home");
    registry.Add<HomePoint>("HomePoint");
    registry.Add<EnemySight>("EnemySight");
    registry.Add<EnemySightArea>("EnemySightArea");
    registry.Add<EnemyTaker>("EnemyTaker");
    registry.Add<EnemyPickupTrigger>("EnemyPickupTrigger");
    registry.Add<EmojiControl>("EmojiControl");
    registry.Add<EmojiElement>("EmojiElement");
    // ItemData is extended with one field rather than added. `owner` is what EnemySight compares
    // to tell an enemy's own items from others.
    registry.Extend<ItemData>().Field("owner", &ItemData::owner);
}
