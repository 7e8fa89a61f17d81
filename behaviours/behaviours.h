// The behaviours of the enemy types: each is called once per frame with its unit's slot in
// EnemyPool, before the unit moves. Three functions serve two types each (a wreck or variant).
#pragma once
#include <cstdint>

// Satellite (the common behaviour frame)
void UpdateSatellite(int32_t slot);
// Small aircraft
void UpdateFighter(int32_t slot);
void UpdateHeavensRoad(int32_t slot);
void UpdateAttacker(int32_t slot);
void UpdateVector(int32_t slot);
void UpdateSphereBeat(int32_t slot);
// Mid-size aircraft
void UpdateRaster(int32_t slot);
void UpdateFreightEdda(int32_t slot);
void UpdateMultiplane(int32_t slot);
void UpdateMultiplaneSecondForm(int32_t slot);
// Tanks and ground vehicles
void UpdateTank(int32_t slot);
void UpdateTank35(int32_t slot);
void UpdateArkCommand(int32_t slot);
void UpdateArkSoldier(int32_t slot);
void UpdateArkSoldierTurret(int32_t slot);
// Space-jumpers
void UpdateFunctionMale(int32_t slot);
void UpdateFunctionFemale(int32_t slot);
void UpdateMalfunctionNeutral(int32_t slot);
void UpdateMalfunctionNeutralPart(int32_t slot);
// Simulation-program enemies
void UpdateFluffSeed(int32_t slot);
void UpdateGrownSeed(int32_t slot);
void UpdateFlowerSeed(int32_t slot);
void UpdateScatterBomb(int32_t slot);
// Fixed turrets and batteries
void UpdateSinglePointer(int32_t slot);
void UpdateDoublePointer(int32_t slot);
void UpdateQuadPointer(int32_t slot);
void UpdateSideGiraffe(int32_t slot);
void UpdateStation(int32_t slot);
void UpdateLaserArtillery(int32_t slot);
void UpdateGatlingLaser(int32_t slot);
// Ground movers and obstacles
void UpdateHeavensFloat(int32_t slot);
void UpdateCyberDiver(int32_t slot);
void UpdateBunker(int32_t slot);
void UpdateRootBlocks(int32_t slot);
// Large aircraft
void UpdateLongLongAngela(int32_t slot);
void UpdateFermOrca(int32_t slot);
void UpdateFermOrcaSecondForm(int32_t slot);
// Streamer, Imperial Order and Alsea Focal
void UpdateStreamer(int32_t slot);
void UpdateImperialOrder(int32_t slot);
void UpdateAlseaFocal(int32_t slot);
// Rival prototype fighters
void UpdatePeaceMaker(int32_t slot);
void UpdatePeaceMakerOption(int32_t slot);
void UpdatePeaceBringer(int32_t slot);
void UpdatePeaceBringerOption(int32_t slot);
// Dogaku battery
void UpdateDogaku(int32_t slot);
void UpdateDogakuPod(int32_t slot);
void UpdateDogakuOrb(int32_t slot);
// Units launched by bosses
void UpdateTyrantZeroArm(int32_t slot);
void UpdateTyrantZeroBlock(int32_t slot);
void UpdateFemineBit(int32_t slot);
void UpdateReiletaShell(int32_t slot);
