#!/usr/bin/env python3
"""Writes the design tables content/tables/<RowType>.json from the data and curves below.

Every table is generated here so that ids, text ids and references stay consistent; edit this file and
rerun it rather than editing the JSON by hand (a hand edit is overwritten by the next run).

    python3 tools/contentgen/contentgen.py            # write content/tables/*.json
    python3 tools/contentgen/contentgen.py --check    # exit 1 if the JSON differs from what it would write
    python3 tools/contentgen/contentgen.py --out DIR  # write elsewhere
    python3 tools/contentgen/contentgen.py --list-resources  # every resource path the tables name

Standard library only. Rows are written one per line, keys in file order; keys starting with "_" are
comments that tablegen ignores (level length hints for levelgen, readable names).
"""

import argparse
import json
import os
import re
import sys

# --------------------------------------------------------------------------------------------------
# Small helpers

def r5(x):
    """Rounds to a multiple of 5 (hit points, torque): tidy numbers in the garage."""
    return int(5 * round(x / 5.0))


def r10(x):
    return int(10 * round(x / 10.0))


def f(x, nd=3):
    """A float field value, rounded so that the JSON reads cleanly."""
    return float(round(float(x), nd))


def vec3(x, y, z):
    return {"x": f(x), "y": f(y), "z": f(z)}


# --------------------------------------------------------------------------------------------------
# Texts. Every text id any table or screen uses is registered here with its three languages.

TEXTS = {}  # id -> (english, chinese, chinese_tw)


def text(tid, en, zh, tw):
    if tid in TEXTS and TEXTS[tid] != (en, zh, tw):
        raise SystemExit(f"text id {tid} registered twice with different texts")
    TEXTS[tid] = (en, zh, tw)
    return tid


# Screen texts: the ids are fixed by the screens that show them.
SCREEN_TEXTS = [
    # main window and battle page
    (203, "Garage", "车库", "車庫"),
    (204, "Battle", "战斗", "戰鬥"),
    (205, "Shop", "商店", "商店"),
    (206, "Sign-in", "签到", "簽到"),
    (207, "Video Rewards", "视频奖励", "影片獎勵"),
    (208, "Open Chest", "开启宝箱", "開啟寶箱"),
    (209, "Video: -{0}h", "看视频 -{0}小时", "看影片 -{0}小時"),
    # settings
    (301, "Settings", "设置", "設定"),
    (302, "Version {0}", "版本 {0}", "版本 {0}"),
    (303, "High graphics", "高画质", "高畫質"),
    (304, "Controls", "操作按键", "操作按鍵"),
    (305, "Change", "更改", "更改"),
    (306, "Reset controls", "恢复默认按键", "恢復預設按鍵"),
    (307, "Press a key or button...", "请按下按键或手柄按钮……", "請按下按鍵或手把按鈕……"),
    (308, "Music volume", "音乐音量", "音樂音量"),
    (309, "Sound volume", "音效音量", "音效音量"),
    (310, "Steer left", "向左", "向左"),
    (311, "Steer right", "向右", "向右"),
    (312, "Confirm", "确认", "確認"),
    (313, "Back", "返回", "返回"),
    (314, "Pause", "暂停", "暫停"),
    (315, "Full screen", "全屏", "全螢幕"),
    (316, "Frame overlay", "帧率信息", "幀率資訊"),
    # rank tiers
    (401, "Rank Tiers", "段位", "段位"),
    # garage
    (601, "Lv.{0}", "等级 {0}", "等級 {0}"),
    (602, "Attributes", "属性", "屬性"),
    (603, "Speed {0} + {1}", "速度 {0} + {1}", "速度 {0} + {1}"),
    (604, "Acceleration {0} + {1}", "加速 {0} + {1}", "加速 {0} + {1}"),
    (605, "Armor {0} + {1}", "防护 {0} + {1}", "防護 {0} + {1}"),
    (606, "Melee {0} + {1}", "近战 {0} + {1}", "近戰 {0} + {1}"),
    (607, "Ranged {0} + {1}", "远程 {0} + {1}", "遠程 {0} + {1}"),
    (608, "Needs car Lv.{0}", "需要车辆等级 {0}", "需要車輛等級 {0}"),
    (609, "Fully improved", "已改良至满级", "已改良至滿級"),
    (610, "Service", "保养", "保養"),
    (611, "Overhaul", "大保养", "大保養"),
    (612, "Storage", "仓库", "倉庫"),
    (613, "Modules", "模块", "模組"),
    (615, "Get from Boxes", "开箱获得", "開箱獲得"),
    (617, "Car Modules", "车辆模块", "車輛模組"),
    (618, "Upgrade", "升级", "升級"),
    (619, "Improve", "改良", "改良"),
    (620, "MAX", "已满级", "已滿級"),
    (626, "{0} (+{1})", "{0}（+{1}）", "{0}（+{1}）"),
    (627, "Power {0}/{1}", "战力 {0}/{1}", "戰力 {0}/{1}"),
    (628, "Assemble", "合成", "合成"),
    (629, "Car Attributes", "车辆属性", "車輛屬性"),
    # shop and chest show
    (701, "Free today: {0}/{1}", "今日免费：{0}/{1}", "今日免費：{0}/{1}"),
    (702, "Daily Boxes", "每日宝箱", "每日寶箱"),
    (703, "Limited Offers", "限时礼包", "限時禮包"),
    (704, "{0}d {1}h left", "剩余{0}天{1}小时", "剩餘{0}天{1}小時"),
    (721, "OK", "确定", "確定"),
    (722, "Again", "再开一次", "再開一次"),
    # battle HUD
    (801, "Rank", "名次", "名次"),
    (802, "Distance", "进度", "進度"),
    (803, "Touch the screen to race on!", "触摸屏幕继续比赛！", "觸摸螢幕繼續比賽！"),
    # end window
    (901, "Victory!", "胜利！", "勝利！"),
    (902, "Reward", "奖励", "獎勵"),
    (903, "Tier", "段位", "段位"),
    (906, "Take", "领取", "領取"),
    # fail window
    (1001, "Wrecked!", "车辆被摧毁！", "車輛被摧毀！"),
    (1002, "Continue from here?", "是否原地复活？", "是否原地復活？"),
    (1003, "Revive", "复活", "復活"),
    (1004, "Get Stronger", "去变强", "去變強"),
    # pause window, shop buttons
    (1101, "Paused", "暂停", "暫停"),
    (1102, "Home", "返回主页", "返回主頁"),
    (1103, "Continue", "继续", "繼續"),
    (1104, "Free", "免费", "免費"),
    (1105, "Sound", "音效", "音效"),
    (1106, "Music", "音乐", "音樂"),
    (1107, "Vibration", "振动", "震動"),
    # tips
    (1200, "Not enough shards", "碎片不足", "碎片不足"),
    (1201, "Not enough coins", "金币不足", "金幣不足"),
    (1202, "Not enough coins for this upgrade", "金币不足，无法升级", "金幣不足，無法升級"),
    (1203, "Not enough diamonds", "钻石不足", "鑽石不足"),
    (1204, "Progress can't be saved: the disk is full", "进度无法保存：磁盘已满", "進度無法儲存：磁碟已滿"),
    (1205, "Progress can't be saved: the save file cannot be written", "进度无法保存：存档无法写入",
     "進度無法儲存：存檔無法寫入"),
    # storage
    (1311, "Storage", "仓库", "倉庫"),
    # try-out car
    (1401, "Try {0}", "试驾{0}", "試駕{0}"),
    (1402, "Try it {0} times to win {1}", "试驾{0}次可获得{1}", "試駕{0}次可獲得{1}"),
    (1403, "Try It", "试驾", "試駕"),
    # version update, tracking notice
    (1500, "New Version", "新版本", "新版本"),
    (1501, "A new version is available. Update now for the latest cars and levels.",
     "发现新版本，立即更新体验最新的车辆和关卡。", "發現新版本，立即更新體驗最新的車輛和關卡。"),
    (1502, "OK", "确定", "確定"),
    # sign-in
    (1601, "Daily Sign-in", "每日签到", "每日簽到"),
    (1602, "Day {0}", "第{0}天", "第{0}天"),
    (1603, "Claim", "领取", "領取"),
    (1604, "Double", "双倍领取", "雙倍領取"),
    (1605, "Sign in every day for bigger rewards", "每天签到，奖励越来越多", "每天簽到，獎勵越來越多"),
    # offline reward
    (1701, "Offline Earnings", "离线收益", "離線收益"),
    (1702, "You were away for {0} minutes", "你离开了{0}分钟", "你離開了{0}分鐘"),
    (1703, "Claim", "领取", "領取"),
    # watch-ad rewards
    (1801, "Video Rewards", "视频奖励", "影片獎勵"),
    (1802, "Watch videos today to unlock these rewards", "今天观看视频即可解锁奖励", "今天觀看影片即可解鎖獎勵"),
    (1803, "Videos watched today: {0}/{1}", "今日已看视频：{0}/{1}", "今日已看影片：{0}/{1}"),
    (1804, "Keep watching", "继续观看", "繼續觀看"),
    (1805, "Claim", "领取", "領取"),
    (1806, "Claimed", "已领取", "已領取"),
    # video ad overlay of the local ads network
    (2100, "Video ad", "视频广告", "影片廣告"),
    (2101, "Ad", "广告", "廣告"),
    (2102, "{0} s", "{0} 秒", "{0} 秒"),
    (2103, "Watch to the end to get your reward", "看完视频即可获得奖励", "看完影片即可獲得獎勵"),
]
for _row in SCREEN_TEXTS:
    text(*_row)

# Level hints shown by the HUD at the start of a level (LevelBean.tips).
HINT_STEER = text(60001, "Drag left and right to steer. Ram the other cars!",
                  "左右拖动控制方向，撞翻其他车辆！", "左右拖動控制方向，撞翻其他車輛！")
HINT_BOOST = text(60002, "Drive over the glowing ramps to boost.",
                  "驶过发光的加速带可以加速。", "駛過發光的加速帶可以加速。")
HINT_ENERGY = text(60003, "Collect energy and wreck cars to turn into a robot!",
                   "收集能量、击毁车辆，就能变身机甲！", "收集能量、擊毀車輛，就能變身機甲！")
HINT_DIAMOND = text(60004, "Diamond run: wreck the trucks to collect their diamonds!",
                    "钻石关卡：击毁运输车，收集钻石！", "鑽石關卡：擊毀運輸車，收集鑽石！")
HINT_GARAGE = text(60005, "Tough race ahead. Upgrade your car in the garage.",
                   "前方比赛艰难，去车库升级你的车辆吧。", "前方比賽艱難，去車庫升級你的車輛吧。")
HINT_BEHIND = text(60006, "Cars ahead shoot backwards. Overtake them fast!",
                   "前方车辆会向后射击，快速超越它们！", "前方車輛會向後射擊，快速超越它們！")

# Item kinds.
KIND_CURRENCY = text(39001, "Currency", "货币", "貨幣")
KIND_SHARD = text(39002, "Car shards", "车辆碎片", "車輛碎片")

# --------------------------------------------------------------------------------------------------
# Quality names: a car's list-entry controller page, the try-out quality icon and the item quality icon.

Q_COMMON, Q_RARE, Q_EPIC, Q_LEGEND = "quality_common", "quality_rare", "quality_epic", "quality_legendary"
QUALITY_FRAME = {Q_COMMON: "frame_common", Q_RARE: "frame_rare", Q_EPIC: "frame_epic",
                 Q_LEGEND: "frame_legendary"}

# --------------------------------------------------------------------------------------------------
# Sounds (clip paths are resource paths without extension).

SOUNDS = [
    # id, clip, delay, volume, loop, what
    (1001, "Sounds/crash", 0.0, 0.8, False, "player's car collides"),
    (1002, "Sounds/explode", 0.0, 0.9, False, "a car is destroyed"),
    (1005, "Sounds/robot_explode", 0.0, 1.0, False, "a robot is destroyed"),
    (1006, "Sounds/coins", 0.0, 0.8, False, "end-window coins paid"),
    (1007, "Sounds/diamond", 0.0, 0.8, False, "diamonds paid or collected"),
    (1008, "Sounds/click", 0.0, 0.6, False, "UI button click"),
    (1009, "Sounds/boost", 0.0, 0.8, False, "player's car boosts"),
    (1010, "Sounds/energy", 0.0, 0.7, False, "energy pickup"),
    (1011, "Sounds/finish", 0.2, 1.0, False, "level ends"),
    (1012, "Sounds/land", 0.0, 0.6, False, "player's car lands"),
    (1013, "Sounds/engine", 0.0, 0.35, True, "player's car engine, pitched with its speed"),
    (1015, "Sounds/transform", 0.0, 0.9, False, "car <-> robot"),
    (1101, "Sounds/weapon_mg", 0.0, 0.5, False, "machine gun shot"),
    (1102, "Sounds/weapon_rocket", 0.0, 0.7, False, "rocket launch"),
    (1103, "Sounds/weapon_grenade", 0.0, 0.7, False, "grenade hit"),
    (1104, "Sounds/weapon_tesla", 0.0, 0.6, False, "tesla arc"),
    (1105, "Sounds/weapon_shotgun", 0.0, 0.7, False, "shotgun blast"),
    (1106, "Sounds/weapon_laser", 0.0, 0.6, False, "laser beam"),
    (1107, "Sounds/weapon_saw", 0.0, 0.6, False, "saw or spike hit"),
    (1108, "Sounds/weapon_hammer", 0.0, 0.9, False, "hammer smash"),
    (2001, "Sounds/bgm_main", 0.0, 0.5, True, "home screen music"),
    (2002, "Sounds/bgm_battle", 0.0, 0.5, True, "battle music"),
]

# --------------------------------------------------------------------------------------------------
# Bullets.

STRAIGHT, TRACKING, GRENADE, LINE = 0, 1, 2, 3
BULLETS = [
    # id, prefab, hit effect, type, speed, max life, beam hurt interval
    (301, "Entities/Bullet/Bullet_MG", "Effect/Weapon/Hit_Bullet", STRAIGHT, 60.0, 0.8, 0.0),
    (302, "Entities/Bullet/Missile", "Effect/Weapon/Hit_Missile", TRACKING, 35.0, 3.0, 0.0),
    (303, "Entities/Bullet/Grenade", "Effect/Weapon/Hit_Grenade", GRENADE, 60.0, 2.5, 0.0),
    (304, "Entities/Bullet/Beam_Tesla", "Effect/Weapon/Hit_Tesla", LINE, 0.0, 1.2, 0.3),
    (305, "Entities/Bullet/Pellet", "Effect/Weapon/Hit_Bullet", STRAIGHT, 50.0, 0.45, 0.0),
    (306, "Entities/Bullet/Beam_Laser", "Effect/Weapon/Hit_Laser", LINE, 0.0, 1.5, 0.25),
]
BULLET_IDS = {b[0] for b in BULLETS}

# --------------------------------------------------------------------------------------------------
# Weapons. effect(L) = base + step * L for the 0-based weapon level L (10 levels); upgrade coins from
# level L to L + 1 = coinBase * 1.25^L. Passive weapons (types 0, 3, 4) add hit points, RPM or torque.

DEFENCE, RANGED, MELEE, ADD_SPEED, ADD_POWER = 0, 1, 2, 3, 4
WEAPON_LEVELS = 10
# Remould level needed to upgrade from weapon level L (index) to L + 1.
WEAPON_NEED_GAILIANG = [0, 0, 0, 1, 1, 2, 2, 3, 4, 0]

WEAPONS = [
    dict(id=201, type=RANGED, slug="mg", prefab="MachineGun", name="Rattler", quality=Q_COMMON,
         desc=("Machine gun Lv.{0}: fires a quick three-round burst at the car ahead.",
               "机枪 Lv.{0}：向前方车辆快速打出三连发。", "機槍 Lv.{0}：向前方車輛快速打出三連發。"),
         mounts=["mount_top"], carCd=1.5, robotCd=1.2, duration=0.4, aimUp=2, angle=60,
         attackEft="Effect/Weapon/Muzzle_MG", hitEft="Effect/Weapon/Hit_Bullet", sound=1101,
         anim="attack_shoot", backAnim="attack_shoot_back", aniDelay=0.15,
         bullets=[(301, 0.0, 0.0), (301, 0.12, -2.0), (301, 0.24, 2.0)], robotRate=1.5,
         effect=(9.0, 3.0), dist=(30.0, 1.0), coin=120),
    dict(id=202, type=RANGED, slug="rocket", prefab="RocketPod", name="Seeker", quality=Q_RARE,
         desc=("Rocket pod Lv.{0}: launches two homing rockets.",
               "火箭巢 Lv.{0}：发射两枚追踪火箭。", "火箭巢 Lv.{0}：發射兩枚追蹤火箭。"),
         mounts=["mount_roof_rear"], carCd=3.5, robotCd=3.0, duration=0.6, aimUp=30, angle=90,
         attackEft="Effect/Weapon/Muzzle_Rocket", hitEft="Effect/Weapon/Hit_Missile", sound=1102,
         anim="attack_shoot", backAnim="attack_shoot_back", aniDelay=0.2,
         bullets=[(302, 0.0, -10.0), (302, 0.25, 10.0)], robotRate=1.5,
         effect=(18.0, 6.0), dist=(45.0, 1.0), coin=180),
    dict(id=203, type=RANGED, slug="grenade", prefab="GrenadeLauncher", name="Bouncer", quality=Q_RARE,
         desc=("Grenade launcher Lv.{0}: lobs a bouncing grenade that bursts on contact.",
               "榴弹发射器 Lv.{0}：抛出会弹跳的手雷，碰到车辆即爆炸。",
               "榴彈發射器 Lv.{0}：拋出會彈跳的手雷，碰到車輛即爆炸。"),
         mounts=["mount_mortar"], carCd=2.5, robotCd=2.0, duration=0.3, aimUp=25, angle=50,
         attackEft="Effect/Weapon/Muzzle_Grenade", hitEft="Effect/Weapon/Hit_Grenade", sound=1103,
         anim="attack_throw", backAnim="attack_throw_back", aniDelay=0.3,
         bullets=[(303, 0.0, 0.0)], robotRate=1.5,
         effect=(30.0, 10.0), dist=(20.0, 0.5), coin=180),
    dict(id=204, type=RANGED, slug="tesla", prefab="TeslaCoil", name="Arc Coil", quality=Q_EPIC,
         desc=("Tesla coil Lv.{0}: an arc locks onto the target and shocks it over and over.",
               "特斯拉线圈 Lv.{0}：用电弧锁定目标并持续电击。", "特斯拉線圈 Lv.{0}：用電弧鎖定目標並持續電擊。"),
         mounts=["mount_top"], carCd=3.0, robotCd=2.5, duration=1.2, aimUp=0, angle=60,
         attackEft="Effect/Weapon/Muzzle_Tesla", hitEft="Effect/Weapon/Hit_Tesla", sound=1104,
         anim="attack_cast", backAnim="", aniDelay=0.2,
         bullets=[(304, 0.0, 0.0)], robotRate=1.5,
         effect=(10.0, 3.5), dist=(18.0, 0.6), coin=240),
    dict(id=205, type=RANGED, slug="shotgun", prefab="Shotgun", name="Scatter", quality=Q_COMMON,
         desc=("Shotgun Lv.{0}: blasts a wide spread of five pellets at close range.",
               "霰弹枪 Lv.{0}：近距离喷射五发散弹。", "霰彈槍 Lv.{0}：近距離噴射五發散彈。"),
         mounts=["mount_hood"], carCd=2.2, robotCd=1.8, duration=0.2, aimUp=1, angle=50,
         attackEft="Effect/Weapon/Muzzle_Shotgun", hitEft="Effect/Weapon/Hit_Bullet", sound=1105,
         anim="attack_shoot", backAnim="attack_shoot_back", aniDelay=0.15,
         bullets=[(305, 0.0, -12.0), (305, 0.0, -6.0), (305, 0.0, 0.0), (305, 0.0, 6.0),
                  (305, 0.0, 12.0)], robotRate=1.5,
         effect=(5.0, 2.0), dist=(15.0, 0.5), coin=120),
    dict(id=206, type=RANGED, slug="laser", prefab="LaserLance", name="Lance", quality=Q_LEGEND,
         desc=("Laser lance Lv.{0}: a long-range beam that burns the target.",
               "激光长枪 Lv.{0}：远距离光束，持续灼烧目标。", "雷射長槍 Lv.{0}：遠距離光束，持續灼燒目標。"),
         mounts=["mount_top"], carCd=4.0, robotCd=3.5, duration=1.5, aimUp=0, angle=30,
         attackEft="Effect/Weapon/Muzzle_Laser", hitEft="Effect/Weapon/Hit_Laser", sound=1106,
         anim="attack_cast", backAnim="", aniDelay=0.25,
         bullets=[(306, 0.0, 0.0)], robotRate=1.5,
         effect=(9.0, 3.0), dist=(35.0, 1.0), coin=300),
    dict(id=207, type=RANGED, slug="swarm", prefab="SwarmLauncher", name="Swarm", quality=Q_LEGEND,
         desc=("Swarm launcher Lv.{0}: fires four homing missiles in a wide cone.",
               "蜂群导弹 Lv.{0}：向大范围发射四枚追踪导弹。", "蜂群飛彈 Lv.{0}：向大範圍發射四枚追蹤飛彈。"),
         mounts=["mount_roof_rear"], carCd=5.0, robotCd=4.0, duration=0.8, aimUp=35, angle=120,
         attackEft="Effect/Weapon/Muzzle_Rocket", hitEft="Effect/Weapon/Hit_Missile", sound=1102,
         anim="attack_shoot", backAnim="attack_shoot_back", aniDelay=0.2,
         bullets=[(302, 0.0, -20.0), (302, 0.15, -7.0), (302, 0.3, 7.0), (302, 0.45, 20.0)],
         robotRate=1.5, effect=(12.0, 4.5), dist=(40.0, 1.0), coin=300),
    # Computer cars' gun: the machine gun's model on a tight rear cone with a slower burst, so a
    # player who keeps a lane's offset from a car ahead can shoot it (the player's gun has the wider
    # cone) without being shot, while one who sits in its wake takes every burst.
    dict(id=208, type=RANGED, slug="mg", prefab="MachineGun", name="Scrap Gun", quality=Q_COMMON,
         desc=("Scrap gun Lv.{0}: a rusty three-round burst at whatever is right behind.",
               "废铁枪 Lv.{0}：生锈的三连发，只能打中正后方的目标。", "廢鐵槍 Lv.{0}：生鏽的三連發，只能打中正後方的目標。"),
         mounts=["mount_top"], carCd=2.0, robotCd=1.6, duration=0.4, aimUp=2, angle=24,
         attackEft="Effect/Weapon/Muzzle_MG", hitEft="Effect/Weapon/Hit_Bullet", sound=1101,
         anim="attack_shoot", backAnim="attack_shoot_back", aniDelay=0.15,
         bullets=[(301, 0.0, 0.0), (301, 0.12, -1.0), (301, 0.24, 1.0)], robotRate=1.5,
         effect=(25.0, 3.0), dist=(28.0, 1.0), coin=120),
    dict(id=211, type=MELEE, slug="saw", prefab="SideSaw", name="Buzzsaw", quality=Q_RARE,
         desc=("Side saws Lv.{0}: spinning blades shred any car alongside.",
               "侧锯 Lv.{0}：旋转锯片撕碎身边的车辆。", "側鋸 Lv.{0}：旋轉鋸片撕碎身邊的車輛。"),
         mounts=["mount_side_l", "mount_side_r"], initAnims=["spin", "spin"], carCd=0.5, robotCd=1.2,
         duration=0.6, hurtStart=0.15, hurtEnd=0.45, aimUp=0, angle=120,
         attackEft="Effect/Weapon/Slash_Saw", hitEft="Effect/Weapon/Hit_Sparks", sound=1107,
         anim="attack_slash", backAnim="attack_slash_back", aniDelay=0.0, robotRate=2.0,
         effect=(6.0, 2.0), dist=(6.0, 0.2), coin=150),
    dict(id=212, type=MELEE, slug="ram", prefab="RamSpikes", name="Ram Spikes", quality=Q_COMMON,
         desc=("Ram spikes Lv.{0}: front spikes that hurt every car you ram.",
               "撞角 Lv.{0}：车头尖刺，撞击车辆时造成伤害。", "撞角 Lv.{0}：車頭尖刺，撞擊車輛時造成傷害。"),
         mounts=["mount_front"], carCd=0.5, robotCd=1.5, duration=0.6, hurtStart=0.2, hurtEnd=0.5,
         aimUp=0, angle=120, attackEft="Effect/Weapon/Slash_Ram", hitEft="Effect/Weapon/Hit_Sparks",
         sound=1107, anim="attack_punch", backAnim="attack_punch_back", aniDelay=0.0, robotRate=2.0,
         effect=(8.0, 3.0), dist=(6.0, 0.2), coin=120),
    dict(id=213, type=MELEE, slug="hammer", prefab="Hammer", name="Crusher", quality=Q_EPIC,
         desc=("Crusher Lv.{0}: a giant hammer; the robot smashes cars with it.",
               "粉碎锤 Lv.{0}：巨型铁锤，机甲挥锤砸车。", "粉碎錘 Lv.{0}：巨型鐵錘，機甲揮錘砸車。"),
         mounts=["mount_rear"], carCd=0.5, robotCd=2.0, duration=0.9, hurtStart=0.35, hurtEnd=0.7,
         aimUp=0, angle=140, attackEft="Effect/Weapon/Slash_Hammer", hitEft="Effect/Weapon/Hit_Smash",
         sound=1108, anim="attack_smash", backAnim="attack_smash_back", aniDelay=0.0, robotRate=2.0,
         effect=(25.0, 8.0), dist=(7.0, 0.2), coin=240),
    dict(id=221, type=DEFENCE, slug="armor", prefab="ArmorPlate", name="Armor Plates", quality=Q_COMMON,
         desc=("Armor plates Lv.{0}: bolted plates on both sides add hit points.",
               "装甲板 Lv.{0}：两侧加装装甲，提高生命值。", "裝甲板 Lv.{0}：兩側加裝裝甲，提高生命值。"),
         mounts=["mount_armor_l", "mount_armor_r"], robotLeft="robot_back", robotRight="",
         robotRate=1.0, effect=(40.0, 15.0), coin=120),
    dict(id=222, type=DEFENCE, slug="shield", prefab="ShieldGenerator", name="Energy Shield", quality=Q_EPIC,
         desc=("Energy shield Lv.{0}: a shield generator that adds hit points.",
               "能量护盾 Lv.{0}：护盾发生器，提高生命值。", "能量護盾 Lv.{0}：護盾發生器，提高生命值。"),
         mounts=["mount_shield"], robotLeft="hand_l", robotRight="hand_r",
         robotRate=1.0, effect=(80.0, 30.0), coin=200),
    dict(id=231, type=ADD_SPEED, slug="nitro", name="Nitro Tank", quality=Q_RARE,
         desc=("Nitro tank Lv.{0}: raises top speed.",
               "氮气瓶 Lv.{0}：提高最高速度。", "氮氣瓶 Lv.{0}：提高最高速度。"),
         robotRate=1.0, effect=(15.0, 8.0), coin=150),
    dict(id=241, type=ADD_POWER, slug="turbo", name="Turbo Engine", quality=Q_RARE,
         desc=("Turbo engine Lv.{0}: raises engine power.",
               "涡轮引擎 Lv.{0}：提高引擎动力。", "渦輪引擎 Lv.{0}：提高引擎動力。"),
         robotRate=1.0, effect=(150.0, 60.0), coin=150),
]
WEAPON_BY_ID = {w["id"]: w for w in WEAPONS}


def weapon_effect(w, level):
    base, step = w["effect"]
    return base + step * level


def weapon_level_id(wid, level):
    return wid * 100 + level


# --------------------------------------------------------------------------------------------------
# Cars. Per car level L (0-based, CAR_LEVELS rows):
#   HP          = hp0 + hpStep * L + hpQuad * L^2         (rounded to 5)
#   KnockDamage = knock0 + knockStep * L                  (rounded down)
#   romoteDamage= remote0 + remoteStep * L                (rounded down)
#   maxRPM      = rpm0 + rpmStep * L        (target speed x 20)
#   idleRPM     = 0.6 * maxRPM; accelerateMaxRPM = maxRPM + 300 (boost +15 units/s)
#   maxMotorTorque = torque0 + torqueStep * L; accelerateMaxMotorTorque = 2 x that
#   upgradeCoinCost (to reach L) = costBase * costGrowth^(L - 1), rounded to 10; 0 for L = 0 and for the
#   big-maintenance levels, which are reached by waiting bigBaoYangAutoTime minutes (or a video).

CAR_LEVELS = 20
BIG_MAINTENANCE = {5: 30, 10: 120, 15: 360}  # car level index -> minutes
REMOULD_LEVELS = 7  # rows 0..6; row 0 carries no bonus (it is applied at remould level 0)
REMOULD_COST = [10, 20, 30, 50, 80, 120, 0]
REMOULD_NEED_LEVEL = [2, 5, 8, 11, 14, 17, 20]  # displayed car level shown as the requirement

NONE_WAY, ADS, CHEST, DIAMOND = 0, 1, 2, 3

# Torques are sized to the car resources' masses (1050-1500 kg): about five seconds to top speed.
CARS = [
    dict(id=101, slug="Scrapper", quality=Q_COMMON,
         name=("Scrapper", "拾荒者", "拾荒者"),
         hp=(440, 30, 1.2), knock=(14, 2.0), remote=(9, 1.2), rpm=(520, 8), torque=(3600, 90),
         brake=3000, sens=(1.0, 0.45), sprint=8.0, boost=1.5, robot=8.0, cost=(150, 1.17),
         weapons=[201, 212], shards=20, way1=(NONE_WAY, 0), way2=(NONE_WAY, 0), trialShards=10),
    dict(id=102, slug="DuneRunner", quality=Q_COMMON,
         name=("Dune Runner", "沙丘飞驰", "沙丘飛馳"),
         hp=(360, 27, 1.1), knock=(8, 1.8), remote=(8, 1.2), rpm=(540, 9), torque=(4000, 100),
         brake=3000, sens=(1.2, 0.55), sprint=9.0, boost=1.6, robot=8.0, cost=(170, 1.17),
         weapons=[205, 231], shards=40, way1=(ADS, 3), way2=(CHEST, 0), trialShards=10),
    dict(id=103, slug="Ironhide", quality=Q_RARE,
         name=("Ironhide", "铁甲犀牛", "鐵甲犀牛"),
         hp=(520, 38, 1.5), knock=(18, 3.0), remote=(4, 1.0), rpm=(490, 8), torque=(4400, 105),
         brake=3500, sens=(0.8, 0.4), sprint=7.0, boost=1.5, robot=9.0, cost=(200, 1.18),
         weapons=[212, 211, 221], shards=60, way1=(DIAMOND, 300), way2=(ADS, 6), trialShards=10),
    dict(id=104, slug="Hornet", quality=Q_RARE,
         name=("Hornet", "大黄蜂", "大黃蜂"),
         hp=(440, 32, 1.3), knock=(10, 2.0), remote=(10, 1.5), rpm=(560, 9), torque=(4200, 100),
         brake=3000, sens=(1.1, 0.5), sprint=8.5, boost=1.6, robot=9.0, cost=(220, 1.18),
         weapons=[202, 201, 241], shards=60, way1=(CHEST, 0), way2=(DIAMOND, 500), trialShards=10),
    dict(id=105, slug="Thunderbolt", quality=Q_EPIC,
         name=("Thunderbolt", "雷霆", "雷霆"),
         hp=(500, 36, 1.5), knock=(12, 2.2), remote=(12, 1.8), rpm=(580, 10), torque=(4600, 105),
         brake=3200, sens=(1.1, 0.5), sprint=9.0, boost=1.7, robot=10.0, cost=(260, 1.18),
         weapons=[204, 211, 231], shards=80, way1=(ADS, 10), way2=(DIAMOND, 800), trialShards=10,
         flame="Effect/Car/AccelerateFlame_Blue"),
    dict(id=106, slug="Frostbite", quality=Q_EPIC,
         name=("Frostbite", "冰霜", "冰霜"),
         hp=(580, 40, 1.6), knock=(14, 2.4), remote=(12, 1.8), rpm=(570, 9), torque=(4800, 110),
         brake=3500, sens=(1.0, 0.45), sprint=8.5, boost=1.6, robot=10.0, cost=(300, 1.18),
         weapons=[203, 205, 222], shards=80, way1=(DIAMOND, 1200), way2=(CHEST, 0), trialShards=10,
         flame="Effect/Car/AccelerateFlame_Blue"),
    dict(id=107, slug="Inferno", quality=Q_LEGEND,
         name=("Inferno", "炼狱", "煉獄"),
         hp=(620, 44, 1.8), knock=(16, 2.6), remote=(15, 2.0), rpm=(600, 10), torque=(5000, 120),
         brake=3500, sens=(1.1, 0.5), sprint=9.5, boost=1.8, robot=11.0, cost=(360, 1.19),
         weapons=[206, 213, 241, 221], shards=120, way1=(DIAMOND, 2000), way2=(NONE_WAY, 0),
         trialShards=10),
    dict(id=108, slug="Titan", quality=Q_LEGEND,
         name=("Titan", "泰坦", "泰坦"),
         hp=(760, 55, 2.2), knock=(22, 3.2), remote=(14, 2.0), rpm=(560, 10), torque=(5800, 130),
         brake=4000, sens=(0.8, 0.38), sprint=7.5, boost=1.8, robot=12.0, cost=(400, 1.19),
         weapons=[207, 203, 212, 222], shards=150, way1=(CHEST, 0), way2=(DIAMOND, 2800),
         trialShards=10),
    # Computer-only cars: not in the garage list, never owned.
    # Haulers are meant to be shot: the player passes them in the first seconds and rarely meets them
    # again, so they carry few hit points (a win on a diamond level paid nothing in a third of the races
    # with 280 + 24 L).
    dict(id=901, slug="DiamondHauler", quality=Q_RARE, ai_only=True,
         name=("Diamond Hauler", "钻石运输车", "鑽石運輸車"),
         hp=(150, 14, 0.6), knock=(5, 1.0), remote=(4, 0.8), rpm=(480, 8), torque=(3600, 90),
         brake=3000, sens=(0.8, 0.4), sprint=7.0, boost=1.5, robot=8.0, cost=(150, 1.17),
         weapons=[208], shards=999, way1=(NONE_WAY, 0), way2=(NONE_WAY, 0), trialShards=10),
    dict(id=902, slug="Junker", quality=Q_COMMON, ai_only=True,
         name=("Junker", "破烂车", "破爛車"),
         hp=(170, 18, 1.0), knock=(6, 1.5), remote=(4, 0.6), rpm=(470, 8), torque=(2800, 80),
         brake=3000, sens=(0.9, 0.4), sprint=7.0, boost=1.5, robot=8.0, cost=(150, 1.17),
         weapons=[208], shards=999, way1=(NONE_WAY, 0), way2=(NONE_WAY, 0), trialShards=10),
]
CAR_BY_ID = {c["id"]: c for c in CARS}
GARAGE = [c["id"] for c in CARS if not c.get("ai_only")]
STARTER = GARAGE[0]


def car_level_values(c, L):
    hp0, hps, hpq = c["hp"]
    k0, ks = c["knock"]
    m0, ms = c["remote"]
    rpm0, rpms = c["rpm"]
    t0, ts = c["torque"]
    rpm = rpm0 + rpms * L
    torque = r5(t0 + ts * L)
    return dict(HP=r5(hp0 + hps * L + hpq * L * L), KnockDamage=int(k0 + ks * L),
                romoteDamage=int(m0 + ms * L), maxRPM=rpm, maxMotorTorque=torque)


def remould_values(c, g):
    """Bonus of remould level g: about two car levels of hit points and damage per step."""
    _, hps, _ = c["hp"]
    _, ks = c["knock"]
    _, ms = c["remote"]
    return dict(hp=r5(2 * hps * g), knockDamage=int(round(2 * ks * g)), romoteDamage=int(round(2 * ms * g)),
                acceleration=r5(80 * g), speed=10 * g)


def shard_item(car_id):
    return 1000 + car_id


# --------------------------------------------------------------------------------------------------
# Rewards. Each distinct (item, [a, b)) pair is one RewardItemBean row; ids by range of the item:
# 1001+ diamonds, 2001+ coins, 3001+ shards, assigned in registration order.

REWARDS = {}  # (item, a, b) -> id
REWARD_ROWS = []
_next_reward = {1: 1001, 2: 2001, "shard": 3001}


def reward(item, a, b=None):
    b = a if b is None else b
    key = (item, a, b)
    if key in REWARDS:
        return REWARDS[key]
    slot = item if item in (1, 2) else "shard"
    rid = _next_reward[slot]
    _next_reward[slot] += 1
    REWARDS[key] = rid
    REWARD_ROWS.append((rid, item, a, b))
    return rid


def coins(a, b=None):
    return reward(2, a, b)


def diamonds(a, b=None):
    return reward(1, a, b)


def shards(car_id, a, b=None):
    return reward(shard_item(car_id), a, b)


# --------------------------------------------------------------------------------------------------
# Themes and levels.

THEMES = [
    # id, slug, english name, fog rgb, number of levels, diamond level positions (0-based), curveY
    (1, "city", "Downtown", (170, 190, 210), 8, (3, 7), 0.0010),
    (2, "desert", "Desert", (232, 200, 150), 8, (3, 7), 0.0012),
    (3, "snow", "Snowfield", (220, 230, 240), 8, (3, 7), 0.0014),
    (4, "forest", "Forest", (140, 180, 140), 8, (3, 7), 0.0016),
    (5, "neon", "Neon Night", (40, 30, 70), 8, (3, 7), 0.0018),
    (6, "volcano", "Volcano", (120, 60, 40), 8, (3, 7), 0.0020),
]

# Computer cars by theme: the pool a level draws from (cycled), weapon level, remould level, and the
# driving behaviour (idlingScale, sprintScale, speedScale): higher themes chase harder. `grid`, where
# given, is the number of computer cars on the theme's normal levels. The last theme's cars stand at
# car levels 17-20 (tuning row 15): five of them at weapon 8 and remould 5 won 8 of 96 races against
# the best car a week of play gives by then; three at weapon 6 and remould 3 leave it about a third.
THEME_AI = {
    1: dict(cars=[902], weapon=1, remould=0, scales=(0.75, 1.1, 0.85), layers=["Obstacle"], ramp=True),
    2: dict(cars=[101, 102], weapon=4, remould=1, scales=(0.8, 1.0, 0.88), layers=["Obstacle", "CarBody"]),
    3: dict(cars=[102, 103, 104], weapon=4, remould=2, scales=(0.85, 1.05, 0.9),
            layers=["Obstacle", "CarBody"]),
    4: dict(cars=[103, 104, 105], weapon=5, remould=3, scales=(0.88, 1.1, 0.92),
            layers=["Obstacle", "CarBody", "ShouLei"]),
    5: dict(cars=[104, 105, 106, 107], weapon=5, remould=3, scales=(0.9, 1.15, 0.95),
            layers=["Obstacle", "CarBody", "ShouLei"]),
    6: dict(cars=[105, 106, 107, 108], weapon=6, remould=3, grid=3, scales=(0.92, 1.2, 0.97),
            layers=["Obstacle", "CarBody", "ShouLei", "Dead"]),
}
# Cars offered as try-outs from each theme on (the game leaves out owned ones).
THEME_TRY = {1: [102, 103], 2: [103, 104, 105], 3: [104, 105, 106], 4: [105, 106, 107],
             5: [106, 107, 108], 6: [107, 108]}
# Tuning row 15: once the player has passed more levels than this, the game gives every computer car
# the level (passed - value + 1) whatever its row says. At 15 they reached the top car level in the
# fifth theme's third race, level with the best car the player can have by then, five armed cars against
# one: a fully upgraded car won about half of the fourth theme's races and one in eight of the fifth's.
# At 24 they follow from the fourth theme on and reach the top level in the last theme.
AI_LEVEL_FOLLOW_AFTER = 24
# From the 17th level the third theme's computer cars grow a level a race, as they did when the game
# set their level from there on; their rows carry that level.
AI_LEVEL_RAMP_AFTER = 15
# The player's car passes the start grid of haulers in about this long (autopilot races).
DIAMOND_GRID_SECONDS = 5.0
# Tuning row 24. The computer cars start 12 units ahead of the player, whose car is inside their rear
# cones from the first frame; from the second theme their guns killed an unupgraded car in 3-5 s,
# before the player could do anything. Held this long, the grid has spread out first.
AI_HOLD_FIRE_SECONDS = 4.0


def level_id(theme, pos):
    return theme * 100 + pos + 1


def level_length(n, diamond):
    """Recommended track length (units along z) of the n-th level (1-based) for the layout generator."""
    if diamond:
        return 700 + 10 * n
    return min(500 + 25 * (n - 1), 1600)


# --------------------------------------------------------------------------------------------------
# Table builders: one per table, each returning its rows. build() runs them in a fixed order because
# reward rows get their ids in the order they are first asked for (see reward()).

def weapon_level_rows():
    rows = []
    for w in WEAPONS:
        for L in range(WEAPON_LEVELS):
            last = L == WEAPON_LEVELS - 1
            coin = 0 if last else r10(w["coin"] * 1.25 ** L)
            dist = 0.0
            if "dist" in w:
                d0, ds = w["dist"]
                dist = d0 + ds * L
            scale = 1.0 if w["type"] in (ADD_SPEED, ADD_POWER) else 1.0 + 0.03 * L
            rows.append(dict(id=weapon_level_id(w["id"], L), effectValue=f(weapon_effect(w, L)),
                             scale=f(scale), upgradeCoin=coin, needGaiLiangLevel=WEAPON_NEED_GAILIANG[L],
                             showScale=1.0, attackDistance=f(dist),
                             _weapon=f"{w['name']} lv {L + 1}"))
    return rows


def weapon_rows():
    rows = []
    for w in WEAPONS:
        text(20000 + w["id"], *w["desc"])
        typ = w["type"]
        has_model = typ in (DEFENCE, RANGED, MELEE)
        slug = w.get("prefab", "")
        bullets = w.get("bullets", [])
        rows.append(dict(
            id=w["id"], type=typ, icon=f"icon_weapon_{w['slug']}", qualityIcon=QUALITY_FRAME[w["quality"]],
            description=20000 + w["id"],
            inCarPrefabPath=f"Entities/Weapon/{slug}_Car" if has_model else "",
            inRobotPrefabPath=f"Entities/Weapon/{slug}_Robot" if has_model else "",
            carConnectPoints=w.get("mounts", []) if has_model else [],
            carInitAniNames=w.get("initAnims", []),
            robotLeftConnectPoint=w.get("robotLeft", "hand_l") if has_model else "",
            robotRightConnectPoint=w.get("robotRight", "hand_r") if has_model else "",
            carCd=f(w.get("carCd", 0.0)), robotCd=f(w.get("robotCd", 0.0)), duration=f(w.get("duration", 0.0)),
            hurtStartTime=f(w.get("hurtStart", 0.0)), hurtEndTime=f(w.get("hurtEnd", 0.0)),
            aimUpAngle=f(w.get("aimUp", 0.0)), attackAngle=f(w.get("angle", 0.0)),
            attackEftPrefabPath=w.get("attackEft", ""), hitEftPrefabPath=w.get("hitEft", ""),
            hitSound=w.get("sound", 0), attackAniName=w.get("anim", ""),
            backAttackAniName=w.get("backAnim", ""), attackAniDelay=f(w.get("aniDelay", 0.0)),
            bulletFirePoints=[f"muzzle_{i}" for i in range(len(bullets))],
            bulletIds=[b[0] for b in bullets], bulletDelays=[f(b[1]) for b in bullets],
            bulletAngleOffsets=[f(b[2]) for b in bullets], robotHurtAddRate=f(w["robotRate"]),
            levelIds=[weapon_level_id(w["id"], L) for L in range(WEAPON_LEVELS)], _name=w["name"]))
    return rows


def car_attribute_id(car, L):
    return car["id"] * 100 + L


def car_remould_id(car, g):
    return car["id"] * 100 + 50 + g


def car_attribute_rows():
    rows = []
    for c in CARS:
        cost_base, growth = c["cost"]
        yaw, horiz = c["sens"]
        for L in range(CAR_LEVELS):
            v = car_level_values(c, L)
            big = L in BIG_MAINTENANCE
            cost = 0 if (L == 0 or big) else r10(cost_base * growth ** (L - 1))
            rows.append(dict(
                id=car_attribute_id(c, L), feverDuration=5.0, HP=v["HP"], KnockDamage=v["KnockDamage"],
                romoteDamage=v["romoteDamage"], idleRPM=f(0.6 * v["maxRPM"]),
                maxMotorTorque=f(v["maxMotorTorque"]), maxRPM=f(v["maxRPM"]),
                accelerateMaxMotorTorque=f(2 * v["maxMotorTorque"]), accelerateMaxRPM=f(v["maxRPM"] + 300),
                accelerateDuration=f(c["boost"]), accelerateSprintForce=f(c["sprint"]),
                maxBrakeTorque=f(c["brake"]), maxYawAngle=30.0, yawSensitivity=f(yaw),
                horizontalSensitivity=f(horiz), transformEnergy=100, robotTime=f(c["robot"] + 0.2 * L),
                bigBaoYang=big, bigBaoYangAutoTime=BIG_MAINTENANCE.get(L, 0), upgradeCoinCost=cost,
                _car=f"{c['slug']} lv {L + 1}"))
    return rows


def car_remould_rows():
    return [dict(id=car_remould_id(c, g), **remould_values(c, g), needLevel=REMOULD_NEED_LEVEL[g],
                 remouldCostNum=REMOULD_COST[g], _car=f"{c['slug']} remould {g}")
            for c in CARS for g in range(REMOULD_LEVELS)]


def car_rows():
    rows = []
    for c in CARS:
        en, zh, tw = c["name"]
        text(10000 + c["id"], en, zh, tw)
        # The try-out reward: shards of the car, coins for a computer-only car.
        trial_reward = coins(200) if c.get("ai_only") else shards(c["id"], c["trialShards"])
        # Full-upgrade figures: top level + top remould + the car's weapons at their top level, so the
        # current power and every attribute bar stay within them.
        top = car_level_values(c, CAR_LEVELS - 1)
        topg = remould_values(c, REMOULD_LEVELS - 1)
        wsum = {DEFENCE: 0.0, RANGED: 0.0, MELEE: 0.0, ADD_SPEED: 0.0, ADD_POWER: 0.0}
        for wid in c["weapons"]:
            w = WEAPON_BY_ID[wid]
            wsum[w["type"]] += weapon_effect(w, WEAPON_LEVELS - 1)
        way1, v1 = c["way1"]
        way2, v2 = c["way2"]
        rows.append(dict(
            id=c["id"], icon=f"icon_car_{c['slug'].lower()}", name=10000 + c["id"], quality=c["quality"],
            maxSpeed=int(top["maxRPM"] + topg["speed"] + wsum[ADD_SPEED]),
            maxAcceleration=int(top["maxMotorTorque"] + topg["acceleration"] + wsum[ADD_POWER]),
            maxHp=int(top["HP"] + topg["hp"] + wsum[DEFENCE]),
            maxKnockDamage=int(top["KnockDamage"] + topg["knockDamage"] + wsum[MELEE]),
            maxRomoteDamage=int(top["romoteDamage"] + topg["romoteDamage"] + wsum[RANGED]),
            prefabPath=f"Entities/Car/{c['slug']}", robotPrefabPath=f"Entities/Robot/{c['slug']}Robot", type=0,
            accelerateEffect=c.get("flame", "Effect/Car/AccelerateFlame"),
            robotAccelerateEffect=c.get("flame", "Effect/Car/AccelerateFlame").replace(
                "AccelerateFlame", "RobotAccelerateFlame"),
            tireTrace="Effect/Car/TireTrace", attribute=[car_attribute_id(c, L) for L in range(CAR_LEVELS)],
            weaponIds=list(c["weapons"]), gailiangIds=[car_remould_id(c, g) for g in range(REMOULD_LEVELS)],
            suiPianId=shard_item(c["id"]),
            unlockSuiPianCount=c["shards"], unlockWay1=way1, way1Value=v1, unlockWay2=way2, way2Value=v2,
            trialNum=3, trialReward=trial_reward, _name=c["name"][0]))
    return rows


def bullet_rows():
    return [dict(id=b[0], prefabPath=b[1], hitEftPrefabPath=b[2], type=b[3], speed=f(b[4]),
                 maxLifeTime=f(b[5]), lineBulletHurtInterval=f(b[6])) for b in BULLETS]


def levels():
    """Every level in play order: (theme row, position in the theme, number overall from 1, id, diamond)."""
    n = 0
    for theme in THEMES:
        tid, diamond_pos, count = theme[0], theme[5], theme[4]
        for pos in range(count):
            n += 1
            yield theme, pos, n, level_id(tid, pos), pos in diamond_pos


def ai_slots(tid, pos, n, diamond):
    """The computer cars of a level, one car id per start slot."""
    if diamond:
        return [901] * (3 if n <= 4 else 4 if n <= 8 else 5 if n < 30 else 6)
    num = THEME_AI[tid].get("grid", 2 if n == 1 else 3 if n <= 6 else 4 if n <= 20 else 5)
    if n <= 2:  # the first two races are against the weakest car only
        return [902] * num
    cars = THEME_AI[tid]["cars"]
    return [cars[(pos + k) % len(cars)] for k in range(num)]


def ai_id(lid, slot):
    return lid * 10 + slot + 1


def car_ai_rows():
    rows = []
    for theme, pos, n, lid, diamond in levels():
        tid = theme[0]
        th = THEME_AI[tid]
        # AI rows: one per start slot. From the 17th level the row level is the level the game plays
        # (passed = n - 1 on level n; the game's own once past AI_LEVEL_FOLLOW_AFTER).
        ramp_after = AI_LEVEL_RAMP_AFTER if n <= AI_LEVEL_FOLLOW_AFTER else AI_LEVEL_FOLLOW_AFTER
        row_level = min(max(1, n - ramp_after), CAR_LEVELS - 1)
        if th.get("ramp"):  # the first theme's Junkers grow a level every third race
            row_level = max(row_level, 1 + pos // 3)
        slots = ai_slots(tid, pos, n, diamond)
        idling, sprint, speed = th["scales"]
        for k, car_id in enumerate(slots):
            lead = k == len(slots) - 1 and not diamond and n > 2  # the last slot is a stronger leader
            # a level above the others while the rows' levels are in force (the first 16 levels)
            lead_level = 1 if lead and n <= AI_LEVEL_RAMP_AFTER + 1 else 0
            rows.append(dict(
                id=ai_id(lid, k), carId=car_id, level=min(row_level + lead_level, CAR_LEVELS),
                weaponLevel=th["weapon"] + (1 if lead and tid > 1 else 0), remouldLevel=th["remould"],
                waitingDistance=f(40 + 5 * tid), approachDistance=f(3.0 + 0.3 * tid),
                approachSpeed=f(2.0 + 0.3 * tid), nearPursuitDistance=f(20 + 2 * tid),
                # Narrower than a lane (3.5) in the first themes: a car a lane away from the
                # player's no longer holds its pace and can be overtaken.
                backPursuitDistance=f(40 + 4 * tid), pursuitWidth=f(2.0 + 0.5 * tid),
                idlingScale=f(idling + (0.05 if lead else 0.0)),
                sprintScale=f(sprint + (0.05 if lead else 0.0)),
                speedScale=f(0.8 if diamond else min(speed + (0.03 if lead else 0.0), 0.99)),
                radarCastDistance=f(12 + 1.5 * tid), hideLayer=list(th["layers"]),
                _car=CAR_BY_ID[car_id]["slug"]))
    return rows


def level_tips(tid, pos, n, diamond):
    """The hint shown at the start of a level (0: none)."""
    if n == 1:
        return HINT_STEER
    if n == 2:
        return HINT_BOOST
    if n == 3:
        return HINT_ENERGY
    if diamond and tid == 1:
        return HINT_DIAMOND
    if n == 6:
        return HINT_BEHIND
    if pos == 0 and tid >= 2:
        return HINT_GARAGE
    return 0


def level_rows():
    rows = []
    for theme, pos, n, lid, diamond in levels():
        tid, slug, tname, curve_y = theme[0], theme[1], theme[2], theme[6]
        straight = n <= 2 or diamond
        rows.append(dict(
            id=lid, type=1 if diamond else 0, configPath=f"Levels/level_{lid}",
            curveMapPath="" if straight else f"Textures/Curve/curve_{slug}_{(pos % 3) + 1}",
            curveY=f(curve_y, 4), aiCars=[ai_id(lid, k) for k in range(len(ai_slots(tid, pos, n, diamond)))],
            offsetPos=vec3(0, 7, -11) if diamond else vec3(0, 0, 0),
            eulerAngles=vec3(20, 0, 0) if diamond else vec3(0, 0, 0),
            otherAINum=0 if diamond else min(1 + n // 8, 5), tips=level_tips(tid, pos, n, diamond),
            tryRandomCarIds=[] if n <= 2 or diamond else list(THEME_TRY[tid]),
            _length=level_length(n, diamond), _theme=tname, _number=n))
    return rows


def theme_rows():
    return [dict(id=tid, skybox=f"Materials/Skybox/sky_{slug}", enableStamp=False,
                 defaultTireEffect="Effect/Car/TireTrace", fogR=fog[0], fogG=fog[1], fogB=fog[2],
                 icon=f"icon_theme_{slug}", levels=[level_id(tid, pos) for pos in range(count)], _name=tname)
            for (tid, slug, tname, fog, count, _, _) in THEMES]


def theme_all_rows():
    order = [th[0] for th in THEMES]
    return [dict(id=1, iosInland=order, iosOversea=order, androidInland=order, androidOversea=order)]


def main_rows():
    return [dict(id=1, shopMotorcycle=[])]


def signin_rows():
    """28 days in weeks; each week pays 1.5x the previous one."""
    week_cars = [102, 104, 105, 107]
    rows = []
    for i in range(28):
        w = min(i // 7, 3)
        m = 1.0 + 0.5 * w
        car = week_cars[w]
        day = i % 7
        # Row 26 ends the fourth week as shown (the sign-in window shows rows 20..26 from the fourth
        # week on), so it is a big day; row 27 repeats it.
        big = day == 6 or i >= 26
        if big:
            ids = [coins(r10(1000 * m)), diamonds(int(50 * m)), shards(car, int(10 * m))]
        else:
            ids = [[coins(r10(200 * m))], [diamonds(int(10 * m))], [coins(r10(400 * m))],
                   [shards(car, int(5 * m))], [coins(r10(600 * m))], [diamonds(int(20 * m))]][day]
        rows.append(dict(id=i + 1, rewardIds=ids, _day=i + 1))
    return rows


def watch_ad_rows():
    """Three slots a day; the rows cycle three per login day."""
    return [
        dict(id=1, adCount=1, rewardIds=[coins(300)]),
        dict(id=2, adCount=2, rewardIds=[diamonds(10)]),
        dict(id=3, adCount=3, rewardIds=[coins(600), shards(102, 5)]),
        dict(id=4, adCount=4, rewardIds=[coins(800)]),
        dict(id=5, adCount=5, rewardIds=[diamonds(20)]),
        dict(id=6, adCount=6, rewardIds=[coins(1200), diamonds(30)]),
    ]


def day_free_rows():
    boxes = [
        (1, ("Coin Crate", "金币箱", "金幣箱"),
         ("Open it for a pile of coins.", "打开获得大量金币。", "打開獲得大量金幣。"),
         "shop_box_coin", [coins(300, 600), coins(500, 900), coins(800, 1200)], 1, 5),
        (2, ("Shard Crate", "碎片箱", "碎片箱"),
         ("Shards of two different cars.", "含两种车辆的碎片。", "含兩種車輛的碎片。"),
         "shop_box_shard", [shards(102, 4, 8), shards(103, 4, 8), shards(104, 3, 6), shards(105, 3, 6),
                            shards(106, 2, 5), shards(107, 1, 3), shards(108, 1, 3)], 2, 3),
        (3, ("Super Crate", "超级宝箱", "超級寶箱"),
         ("Diamonds, coins and rare shards.", "钻石、金币和稀有碎片。", "鑽石、金幣和稀有碎片。"),
         "shop_box_super", [diamonds(20, 40), coins(1000, 2000), shards(106, 3, 6), shards(107, 2, 5),
                            shards(108, 2, 5)], 3, 1),
    ]
    rows = []
    for bid, name, desc, icon, pool, rnd, limit in boxes:
        text(40000 + 10 * bid, *name)
        text(40001 + 10 * bid, *desc)
        rows.append(dict(id=bid, bgIcon=f"shop_box_bg_{bid}", Icon=icon, name=40000 + 10 * bid,
                         descId=40001 + 10 * bid, rewardPoolIds=pool, randomCount=rnd, dayLimitCount=limit))
    return rows


def limit_time_rows():
    """limitTime in minutes after the first launch."""
    offers = [
        (1, ("Starter Pack", "新手礼包", "新手禮包"),
         ("Coins, diamonds and Dune Runner shards.", "金币、钻石和沙丘飞驰碎片。", "金幣、鑽石和沙丘飛馳碎片。"),
         "shop_offer_starter", [coins(2000), diamonds(100), shards(102, 20)], 3, 3 * 1440),
        (2, ("Racer Pack", "车手礼包", "車手禮包"),
         ("Coins, diamonds and Hornet shards.", "金币、钻石和大黄蜂碎片。", "金幣、鑽石和大黃蜂碎片。"),
         "shop_offer_racer", [coins(5000), diamonds(200), shards(104, 30)], 6, 7 * 1440),
        (3, ("Legend Pack", "传奇礼包", "傳奇禮包"),
         ("Diamonds and Inferno shards.", "钻石和炼狱碎片。", "鑽石和煉獄碎片。"),
         "shop_offer_legend", [diamonds(500), shards(107, 40)], 12, 14 * 1440),
    ]
    rows = []
    for oid, name, desc, icon, rewards, ads, minutes in offers:
        text(40100 + 10 * oid, *name)
        text(40101 + 10 * oid, *desc)
        rows.append(dict(id=oid, bgIcon="shop_offer_bg", icon=icon, name=40100 + 10 * oid,
                         desc=40101 + 10 * oid, rewardIds=rewards, needAdCount=ads, limitTime=minutes))
    return rows


# The six big ranks; their names are texts 50001 on.
BIG_RANK_NAMES = [("Bronze", "青铜", "青銅"), ("Silver", "白银", "白銀"), ("Gold", "黄金", "黃金"),
                  ("Platinum", "铂金", "鉑金"), ("Diamond", "钻石", "鑽石"), ("Champion", "王者", "王者")]


def rank_rows():
    """25 tiers in 6 big ranks; tier id = position + 1."""
    for i, nm in enumerate(BIG_RANK_NAMES):
        text(50001 + i, *nm)
    rank_cars = [102, 103, 104, 105, 106, 107, 108]
    rows = []
    for i in range(25):
        rid = i + 1
        big = min(i // 4, 5) + 1
        if rid == 1:
            ids = []  # the first tier is where everyone starts; nothing to claim
        else:
            ids = [coins(200 + 100 * (rid - 1))]
            if rid % 4 == 1:  # first tier of a big rank
                ids.append(diamonds(20 * big))
            if rid % 4 == 3:
                ids.append(shards(rank_cars[(rid // 4) % len(rank_cars)], 5 + big))
        rows.append(dict(id=rid, bigRank=big, rewardIds=ids, toNextNeedStar=3 + i))
    return rows


# Tuning row 25. Coins for time away: so many an hour up to a cap, plus a base, and a multiple for a
# video: 2 a minute for at most a day, plus 500, five times that for a video (16 900 coins for a night
# with the video, about half of what a week of play earns).
OFFLINE_REWARD = (120, 500, 1440, 5)


def tuning_rows():
    """AnythingBean: the game's constants by fixed row id, 1..25."""
    chest_pool = [coins(500, 1000), coins(800, 1500), diamonds(10, 20), shards(102, 3, 6), shards(103, 3, 6),
                  shards(104, 3, 6), shards(105, 2, 4)]

    def tune(rid, what, intValue=0, intArray=None, floatValue=0.0, floatArray=None):
        return dict(id=rid, intValue=intValue, intArray=intArray or [], floatValue=f(floatValue),
                    floatArray=[f(x) for x in (floatArray or [])], stringValue="", stringArray=[],
                    boolValue=False, _what=what)

    return [
        tune(1, "upward factor of the sprint push", floatValue=0.6),
        tune(2, "theme index the order restarts at after the last theme", intValue=1),
        tune(3, "energy per car destroyed by the player", intValue=35),
        tune(4, "end-window multipliers, normal level [centre, middle, outer]", floatArray=[5, 3, 2]),
        tune(5, "base coins by finishing place", intArray=[300, 220, 160, 120, 100, 80]),
        tune(6, "coins per computer car destroyed (normal levels)", intValue=20),
        tune(7, "garage car order; first = starting car", intArray=list(GARAGE)),
        tune(8, "seconds between melee contact hits on one car", floatValue=0.25),
        tune(9, "end-window multipliers, diamond level [centre, middle, outer]", floatArray=[3, 2, 1.5]),
        tune(10, "text ids of the big rank names", intArray=[50001 + i for i in range(len(BIG_RANK_NAMES))]),
        tune(11, "ThemeAllBean row of the theme order", intValue=1),
        tune(12, "lowest mileage for extra computer cars", floatValue=0.1),
        tune(13, "seconds between extra-car checks", floatValue=4.0),
        tune(14, "distance behind the player where extra cars drop in", floatValue=30.0),
        tune(15, "passed levels after which computer cars follow the player's progress",
             intValue=AI_LEVEL_FOLLOW_AFTER),
        tune(16, "passed levels before the offline reward", intValue=3),
        tune(17, "passed levels before the daily sign-in", intValue=2),
        tune(18, "passed levels before the rank-tier button", intValue=3),
        tune(19, "passed levels before the watch-ad reward button", intValue=4),
        tune(20, "passed levels before the home chest", intValue=5),
        tune(21, "home chest cooldown, hours", intValue=4),
        tune(22, "hours one video takes off the chest cooldown", intValue=1),
        tune(23, "home chest: rewards drawn from the pool", intValue=2, intArray=chest_pool),
        tune(24, "seconds of race before computer cars open fire", floatValue=AI_HOLD_FIRE_SECONDS),
        tune(25, "offline reward: [coins an hour, base coins, most minutes paid, video multiplier]",
             intArray=list(OFFLINE_REWARD)),
    ]


def item_rows():
    """The two currencies, then one shard item per car."""
    text(30001, "Diamonds", "钻石", "鑽石")
    text(30002, "Coins", "金币", "金幣")
    rows = [dict(id=1, nameId=30001, icon="icon_diamond", bgIcon=QUALITY_FRAME[Q_EPIC], packIcon="icon_diamond",
                 packBgIcon="pack_frame_epic", quality=Q_EPIC, typeLangId=KIND_CURRENCY, showInBackage=False),
            dict(id=2, nameId=30002, icon="icon_coin", bgIcon=QUALITY_FRAME[Q_COMMON], packIcon="icon_coin",
                 packBgIcon="pack_frame_common", quality=Q_COMMON, typeLangId=KIND_CURRENCY,
                 showInBackage=False)]
    for c in CARS:
        en, zh, tw = c["name"]
        # Computer-only cars keep a shard item so every car row names one, but it is never paid out
        # and stays out of the inventory.
        sid = shard_item(c["id"])
        text(30000 + sid, f"{en} Shards", f"{zh}碎片", f"{tw}碎片")
        q = c["quality"]
        rows.append(dict(id=sid, nameId=30000 + sid, icon=f"icon_shard_{c['slug'].lower()}",
                         bgIcon=QUALITY_FRAME[q], packIcon=f"icon_shard_{c['slug'].lower()}",
                         packBgIcon="pack_" + QUALITY_FRAME[q], quality=q, typeLangId=KIND_SHARD,
                         showInBackage=not c.get("ai_only", False)))
    return rows


def reward_item_rows():
    """Every reward the builders before it asked for."""
    return [dict(id=rid, itemId=item, count=[a, b]) for (rid, item, a, b) in sorted(REWARD_ROWS, key=lambda r: r[0])]


def sound_rows():
    return [dict(id=s[0], clipPath=s[1], delay=f(s[2]), volume=f(s[3]), IsLoop=s[4], _what=s[5]) for s in SOUNDS]


def language_rows():
    """Every text the builders before it registered."""
    return [dict(id=tid, chinese=TEXTS[tid][1], chinese_tw=TEXTS[tid][2], english=TEXTS[tid][0])
            for tid in sorted(TEXTS)]


def build():
    """Every table by row type. The order matters twice: rewards get their ids as they are first asked
    for, so the tables that pay rewards keep their order; the reward and language tables come last,
    after every builder has registered its rewards and texts."""
    t = {}
    t["WeaponLevelBean"] = weapon_level_rows()
    t["WeaponBean"] = weapon_rows()
    t["CarAttributeBean"] = car_attribute_rows()
    t["CarRemouldBean"] = car_remould_rows()
    t["CarBean"] = car_rows()
    t["BulletBean"] = bullet_rows()
    t["LevelBean"] = level_rows()
    t["CarAIBean"] = car_ai_rows()
    t["ThemeBean"] = theme_rows()
    t["ThemeAllBean"] = theme_all_rows()
    t["MainBean"] = main_rows()
    t["signinBean"] = signin_rows()
    t["watchAdRewardBean"] = watch_ad_rows()
    t["dayFreeBean"] = day_free_rows()
    t["limitTimeRewardBean"] = limit_time_rows()
    t["rankBean"] = rank_rows()
    t["AnythingBean"] = tuning_rows()
    t["itemBean"] = item_rows()
    t["RewardItemBean"] = reward_item_rows()
    t["SoundBean"] = sound_rows()
    t["LanguageBean"] = language_rows()
    return t


# --------------------------------------------------------------------------------------------------
# Game-level checks. tablegen checks references, duplicates and parallel lists; these check the rules
# of the game that a table edit could break without any reference going missing.

LAYER_NAMES = {"Road", "Obstacle", "CarBody", "Acceleration", "Boundary", "Dead", "Bullet", "ShouLei",
               "MeleeWeapon", "DefenseWeapon", "Energon"}
PLAYED_SOUNDS = {1001, 1002, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1015, 2001, 2002}


def validate(t):
    problems = []

    def need(cond, message):
        if not cond:
            problems.append(message)

    by_id = {name: {r["id"]: r for r in rows} for name, rows in t.items()}
    texts = by_id["LanguageBean"]
    tune = by_id["AnythingBean"]
    cars, attrs, remoulds = by_id["CarBean"], by_id["CarAttributeBean"], by_id["CarRemouldBean"]
    weapons, wlevels = by_id["WeaponBean"], by_id["WeaponLevelBean"]

    need(set(range(1, 26)) <= set(tune), "tuning rows 1..25 must all exist")
    need(PLAYED_SOUNDS <= set(by_id["SoundBean"]), "a sound the game plays has no row")
    for sid in PLAYED_SOUNDS:
        row = by_id["SoundBean"].get(sid)
        if row:
            need(row["IsLoop"] == (sid >= 2000), f"sound {sid}: only music loops")
    mult_n, mult_d, place = tune[4]["floatArray"], tune[9]["floatArray"], tune[5]["intArray"]
    need(len(mult_n) == 3 and len(mult_d) == 3, "rows 4 and 9 hold [centre, middle, outer]")
    need(mult_n == sorted(mult_n, reverse=True) and mult_d == sorted(mult_d, reverse=True),
         "the centre multiplier is the largest")
    need(len(place) >= max(len(mult_n), len(mult_d)), "row 5 needs an entry per multiplier")
    need(place == sorted(place, reverse=True), "row 5: a better place never pays less")
    need(tune[23]["intValue"] <= len(tune[23]["intArray"]), "row 23 draws more rewards than its pool holds")
    for tid in tune[10]["intArray"]:
        need(tid in texts, f"row 10: text {tid} missing")

    garage = tune[7]["intArray"]
    need(len(garage) >= 8, "at least 8 garage cars")
    ways = set()
    for cid, c in cars.items():
        need(len(c["attribute"]) >= 12, f"car {cid}: fewer than 12 car levels")
        need(any(attrs[a]["bigBaoYang"] and attrs[a]["bigBaoYangAutoTime"] > 0 for a in c["attribute"]),
             f"car {cid}: no big maintenance level")
        need(attrs[c["attribute"][0]]["upgradeCoinCost"] == 0, f"car {cid}: level 0 costs nothing")
        costs = [attrs[a]["upgradeCoinCost"] for a in c["attribute"] if not attrs[a]["bigBaoYang"]][1:]
        need(costs == sorted(costs), f"car {cid}: maintenance costs must rise")
        hps = [attrs[a]["HP"] for a in c["attribute"]]
        need(hps == sorted(hps), f"car {cid}: hit points must rise with the level")
        need(len(c["gailiangIds"]) >= 7, f"car {cid}: fewer than 6 remould steps")
        first = remoulds[c["gailiangIds"][0]]
        need(all(first[k] == 0 for k in ("hp", "knockDamage", "romoteDamage", "acceleration", "speed")),
             f"car {cid}: remould row 0 is applied at remould level 0 and must add nothing")
        need(c["suiPianId"] in by_id["itemBean"], f"car {cid}: shard item missing")
        need(c["trialReward"] in by_id["RewardItemBean"], f"car {cid}: trial reward missing")
        need(c["name"] in texts, f"car {cid}: name text missing")
        mounts = []
        for wid in c["weaponIds"]:
            mounts += weapons[wid]["carConnectPoints"]
        need(len(mounts) == len(set(mounts)), f"car {cid}: two weapons share a mount point")
        need(len(c["weaponIds"]) <= 4, f"car {cid}: more than four weapons")
        if cid in garage:
            ways |= {c["unlockWay1"], c["unlockWay2"]}
            for way, value in ((c["unlockWay1"], c["way1Value"]), (c["unlockWay2"], c["way2Value"])):
                need(way not in (ADS, DIAMOND) or value > 0, f"car {cid}: unlock way {way} needs a value")
        # Full-upgrade power covers the current power at every level.
        top = attrs[c["attribute"][-1]]
        cur = (top["maxRPM"] * 0.1 + top["maxMotorTorque"] * 0.033333335 + top["HP"] + top["KnockDamage"] * 5.0
               + top["romoteDamage"] * 20.0)
        factor = {0: 1.0, 1: 20.0, 2: 5.0, 3: 0.1, 4: 0.033333335}
        for wid in c["weaponIds"]:
            cur += wlevels[weapons[wid]["levelIds"][-1]]["effectValue"] * factor[weapons[wid]["type"]]
        mx = (c["maxSpeed"] * 0.1 + c["maxAcceleration"] * 0.033333335 + c["maxHp"] + c["maxKnockDamage"] * 5.0
              + c["maxRomoteDamage"] * 20.0)
        need(int(cur) <= int(mx), f"car {cid}: current power {int(cur)} above the full-upgrade power {int(mx)}")
    need({ADS, CHEST, DIAMOND} <= ways, "garage cars must cover the unlock ways 1, 2 and 3")

    types, bullet_types = set(), set()
    for wid, w in weapons.items():
        types.add(w["type"])
        need(len(w["levelIds"]) == 10, f"weapon {wid}: 10 levels")
        need(w["description"] in texts and "{0}" in texts[w["description"]]["english"],
             f"weapon {wid}: description text with a {{0}} level placeholder")
        need(len(w["bulletFirePoints"]) == len(w["bulletIds"]), f"weapon {wid}: a muzzle per bullet")
        need((w["type"] == RANGED) == bool(w["bulletIds"]), f"weapon {wid}: bullets only on ranged weapons")
        for b in w["bulletIds"]:
            bullet_types.add(by_id["BulletBean"][b]["type"])
        vals = [wlevels[l]["effectValue"] for l in w["levelIds"]]
        need(vals == sorted(vals), f"weapon {wid}: effect must rise with the level")
        need(wlevels[w["levelIds"][-1]]["upgradeCoin"] == 0, f"weapon {wid}: last level upgrades to nothing")
    need(types == {0, 1, 2, 3, 4}, "weapons must cover the five weapon types")
    need(bullet_types == {0, 1, 2, 3}, "ranged weapons must cover the four bullet types")

    order = by_id["ThemeAllBean"][tune[11]["intValue"]]["androidInland"]
    need(len(order) >= 5, "at least 5 themes in the theme order")
    need(0 <= tune[2]["intValue"] < len(order), "row 2 must be a theme index")
    for th in order:
        lv = by_id["ThemeBean"][th]["levels"]
        need(len(lv) >= 6, f"theme {th}: fewer than 6 levels")
        need(any(by_id["LevelBean"][l]["type"] == 1 for l in lv), f"theme {th}: no diamond level")
    for lid, lv in by_id["LevelBean"].items():
        need(lv["tips"] == 0 or lv["tips"] in texts, f"level {lid}: hint text missing")
        need(len(lv["aiCars"]) > 0, f"level {lid}: no computer cars")
        for t_car in lv["tryRandomCarIds"]:
            need(t_car in garage, f"level {lid}: try-out car {t_car} is not a garage car")
    for aid, ai in by_id["CarAIBean"].items():
        need(set(ai["hideLayer"]) <= LAYER_NAMES, f"AI {aid}: unknown layer in hideLayer")
        need(ai["speedScale"] < 1.0, f"AI {aid}: speedScale must stay below 1")

    # The starting car at car level 0 meets nothing stronger in the first level.
    first_level = by_id["LevelBean"][by_id["ThemeBean"][order[0]]["levels"][0]]
    start = attrs[cars[garage[0]]["attribute"][0]]
    for aid in first_level["aiCars"]:
        ai = by_id["CarAIBean"][aid]
        ac = cars[ai["carId"]]
        a = attrs[ac["attribute"][max(0, min(ai["level"] - 1, len(ac["attribute"]) - 1))]]
        need(a["HP"] <= start["HP"] and a["KnockDamage"] <= start["KnockDamage"]
             and a["romoteDamage"] <= start["romoteDamage"] and a["maxRPM"] <= start["maxRPM"],
             f"first level: AI {aid} is stronger than the starting car")
        need(ai["weaponLevel"] <= 1, f"first level: AI {aid} has upgraded weapons")

    # A diamond level pays only the diamonds of the haulers destroyed. Every hauler of the first two
    # themes falls to the starting car's first weapon, at car and weapon level 1, within the seconds
    # the player's car spends passing the start grid, so a player who finishes is paid something.
    gun = weapons[cars[garage[0]]["weaponIds"][0]]
    per_shot = wlevels[gun["levelIds"][0]]["effectValue"] + start["romoteDamage"]
    grid_damage = DIAMOND_GRID_SECONDS * len(gun["bulletIds"]) * per_shot / gun["carCd"]
    for th in order[:2]:
        for lid in by_id["ThemeBean"][th]["levels"]:
            if by_id["LevelBean"][lid]["type"] != 1:
                continue
            for aid in by_id["LevelBean"][lid]["aiCars"]:
                ai = by_id["CarAIBean"][aid]
                ac = cars[ai["carId"]]
                hp = attrs[ac["attribute"][max(0, min(ai["level"] - 1, len(ac["attribute"]) - 1))]]["HP"]
                need(hp <= grid_damage, f"level {lid}: AI {aid} ({hp} hit points) outlasts the start grid's "
                     f"{int(grid_damage)} damage")

    # Past tuning row 15's count of passed levels the game sets every computer car's level to
    # (passed - value + 1). A player's car cannot grow past the top car level, so computer cars reach it
    # only in the last theme; at the top level earlier, they made the fifth theme a wall.
    follow = tune[15]["intValue"]
    passed = 0
    for th in order[:-1]:
        passed += len(by_id["ThemeBean"][th]["levels"])
        need(passed - follow < CAR_LEVELS,  # the level its last race gives them
             f"theme {th}: computer cars reach the top car level before the last theme (row 15 = {follow})")

    ranks = t["rankBean"]
    need(len(ranks) >= 20, "at least 20 rank tiers")
    need([r["id"] for r in ranks] == list(range(1, len(ranks) + 1)), "rank ids are the tier numbers 1..N")
    bigs = [r["bigRank"] for r in ranks]
    need(bigs[0] == 1 and bigs == sorted(bigs) and len(set(bigs)) >= 5, "big ranks 1..5+ in order")
    need(max(bigs) <= len(tune[10]["intArray"]), "row 10 needs a name per big rank")
    stars = [r["toNextNeedStar"] for r in ranks]
    need(all(a < b for a, b in zip(stars, stars[1:])), "stars per tier must rise")
    for r in ranks[1:]:
        need(r["rewardIds"], f"rank {r['id']}: a tier without rewards keeps the red dot lit")

    need(len(t["signinBean"]) == 28, "28 sign-in days")
    ads = [r["adCount"] for r in t["watchAdRewardBean"]]
    need(len(ads) >= 5 and ads == sorted(ads), "5+ watch-ad rows with rising adCount")
    need(len(t["dayFreeBean"]) >= 3 and len(t["limitTimeRewardBean"]) >= 3, "3+ shop boxes and offers")
    for row in t["RewardItemBean"]:
        a, b = row["count"]
        need(0 < a <= b, f"reward {row['id']}: count range [{a}, {b})")
    for row in t["itemBean"]:
        need(row["nameId"] in texts and row["typeLangId"] in texts, f"item {row['id']}: texts missing")
    for row in t["dayFreeBean"]:
        need(row["randomCount"] <= len(row["rewardPoolIds"]), f"box {row['id']}: draws more than its pool")
    for tid, row in texts.items():
        for lang in ("english", "chinese", "chinese_tw"):
            need(row[lang].strip() != "", f"text {tid}: empty {lang}")
        marks = [set(re.findall(r"\{\d\}", row[lang])) for lang in ("english", "chinese", "chinese_tw")]
        need(marks[0] == marks[1] == marks[2], f"text {tid}: placeholders differ between languages")
    return problems


def resource_paths(t):
    """Every resource path and UI item name the tables name, grouped by kind."""
    groups = {}

    def add(kind, value):
        if value:
            groups.setdefault(kind, set()).add(value)

    for c in t["CarBean"]:
        add("car prefabs", c["prefabPath"])
        add("robot prefabs", c["robotPrefabPath"])
        add("effects", c["accelerateEffect"])
        add("effects", c["robotAccelerateEffect"])
        add("effects", c["tireTrace"])
        add("UI icons", c["icon"])
        add("UI icons", c["quality"])
    for w in t["WeaponBean"]:
        add("weapon prefabs", w["inCarPrefabPath"])
        add("weapon prefabs", w["inRobotPrefabPath"])
        add("effects", w["attackEftPrefabPath"])
        add("effects", w["hitEftPrefabPath"])
        add("UI icons", w["icon"])
        add("UI icons", w["qualityIcon"])
    for b in t["BulletBean"]:
        add("bullet prefabs", b["prefabPath"])
        add("effects", b["hitEftPrefabPath"])
    for lv in t["LevelBean"]:
        add("level layouts", lv["configPath"])
        add("curve maps", lv["curveMapPath"])
    for th in t["ThemeBean"]:
        add("skyboxes", th["skybox"])
        add("effects", th["defaultTireEffect"])
        add("UI icons", th["icon"])
    for it in t["itemBean"]:
        for k in ("icon", "bgIcon", "packIcon", "packBgIcon", "quality"):
            add("UI icons", it[k])
    for row in t["dayFreeBean"]:
        add("UI icons", row["bgIcon"])
        add("UI icons", row["Icon"])
    for row in t["limitTimeRewardBean"]:
        add("UI icons", row["bgIcon"])
        add("UI icons", row["icon"])
    for s in t["SoundBean"]:
        add("sound clips", s["clipPath"])
    return {k: sorted(v) for k, v in sorted(groups.items())}


# --------------------------------------------------------------------------------------------------
# Output

def render(rows):
    lines = [json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in rows]
    return "[\n  " + ",\n  ".join(lines) + "\n]\n" if lines else "[]\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "content", "tables"))
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    ap.add_argument("--list-resources", action="store_true", help="print every resource path the tables name")
    args = ap.parse_args()
    tables = build()
    problems = validate(tables)
    if problems:
        for p in problems:
            print("contentgen: " + p, file=sys.stderr)
        print(f"contentgen: {len(problems)} problem(s); nothing written", file=sys.stderr)
        return 1
    if args.list_resources:
        for kind, paths in resource_paths(tables).items():
            print(f"{kind} ({len(paths)}):")
            for path in paths:
                print("  " + path)
        return 0
    out = os.path.normpath(args.out)
    differ = []
    if not args.check:
        os.makedirs(out, exist_ok=True)
    for name in sorted(tables):
        path = os.path.join(out, name + ".json")
        body = render(tables[name])
        if args.check:
            try:
                with open(path, encoding="utf-8") as fh:
                    if fh.read() != body:
                        differ.append(name)
            except OSError:
                differ.append(name)
        else:
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(body)
    if args.check:
        if differ:
            print("contentgen: out of date: " + ", ".join(differ), file=sys.stderr)
            return 1
        return 0
    print(f"contentgen: wrote {len(tables)} tables to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
