/*
 * Points the three engine hooks at the behaviour table, the boss behaviour runner and the operator
 * message starter.
 */
#include "app/connect_layers.h"

#include "behaviours/behaviour_table.h"
#include "engine/hooks.h"
#include "stages/operator_messages.h"

void ConnectLayers() {
    EnemyBehaviourHook = EnemyBehaviourTable;
    BossBehaviourHook = RunBossBehaviour;
    OperatorMessageHook = StartOperatorMessage;
}
