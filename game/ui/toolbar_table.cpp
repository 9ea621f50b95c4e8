#include "game/ui/toolbar_table.h"

namespace game {

namespace {

using enum 控件作用;
constexpr auto 无锁 = 解锁条件::无;

constexpr 工具栏控件 spawn(std::string_view name, std::string_view word, int page, std::string_view kind, int key,
                        bool on_press = false, std::string_view tutorial = {}, 解锁条件 lock = 无锁) {
  工具栏控件 c;
  c.名称 = name;
  c.提示词 = word;
  c.页 = page;
  c.作用 = 生成;
  c.按下即触发 = on_press;
  c.类型 = kind;
  c.数字 = key;
  c.锁 = lock;
  c.教程键 = tutorial;
  return c;
}

constexpr 工具栏控件 tool(std::string_view name, std::string_view word, 功能工具 t, bool on_press,
                       std::string_view tutorial = {}, int page = 3) {
  工具栏控件 c;
  c.名称 = name;
  c.提示词 = word;
  c.页 = page;
  c.作用 = 功能;
  c.按下即触发 = on_press;
  c.工具 = t;
  c.教程键 = tutorial;
  return c;
}

constexpr 工具栏控件 other(std::string_view name, std::string_view word, int page, 控件作用 what, bool on_press) {
  工具栏控件 c;
  c.名称 = name;
  c.提示词 = word;
  c.页 = page;
  c.作用 = what;
  c.按下即触发 = on_press;
  return c;
}

// The entries no fixed control selects are given to the controls named for them: the demonic school
// (37) and the area robbers (35) on the creatures tab with their kin, the fire lord and the rock
// giant on the monster kinds four and five (30, 31), 三昧妖神 and 炎钳魔 (32, 33) beside them, the
// dry thunder (12) as 天劫, the tribulation cloud (17), the gale (29), the foundation pill (19), the
// armour manual (24) and the 庚金 ore entry (27) beside their like; the nest and the lifespan tools
// are click tools.
constexpr 工具栏控件 kControls[] = {
    // ---- tab 0: creatures
    spawn("红方", "剑修", 0, "单位", 0, false, "红方"),
    spawn("蓝方", "术修", 0, "单位", 1, false, "蓝方"),
    spawn("范围法修", "法修", 0, "单位", 2, false, "范围法修"),
    spawn("魔修", "魔修", 0, "单位", 37),
    spawn("劫修近", "劫修(剑)", 0, "怪物", 34, false, "劫修近"),
    spawn("劫修法", "劫修(法)", 0, "怪物", 35),
    spawn("邪修", "邪修", 0, "怪物", 36, false, "邪修"),
    spawn("紫色飞行怪物", "紫翼蝠妖", 0, "怪物", 7, false, "紫色飞行怪物"),
    spawn("红色钳子", "龙鳞力士", 0, "怪物", 8, false, "红色钳子"),
    spawn("蓝色海底", "海渊之主", 0, "怪物", 9, false, "蓝色海底", 解锁条件::金丹),
    spawn("妖尊1", "燃火妖尊", 0, "怪物", 30),
    spawn("岩石怪", "磐岗巨灵", 0, "怪物", 31),
    spawn("三昧妖神", "三昧妖神", 0, "怪物", 32),
    spawn("炎钳魔", "炎钳魔", 0, "怪物", 33),
    tool("兽巢", "兽巢", 功能工具::兽巢, false, {}, 0),
    // ---- tab 1: terrain (the main scene paints)
    other("选择森林", "森林", 1, 主场景, false),
    other("选择草地", "草地", 1, 主场景, false),
    other("选择山峰", "峻岭", 1, 主场景, false),
    other("选择高峰", "山峰", 1, 主场景, false),
    other("选择沙地", "沙地", 1, 主场景, false),
    other("选择雪地", "雪原", 1, 主场景, false),
    other("选择浅海", "敬请期待_浅海", 1, 主场景, false),
    other("选择近海", "敬请期待_近海", 1, 主场景, false),
    other("选择深海", "敬请期待_深海", 1, 主场景, false),
    other("大", "画笔(大)", 1, 主场景, false),
    other("中", "画笔(中)", 1, 主场景, false),
    other("小", "画笔(小)", 1, 主场景, false),
    // ---- tab 2: hazards and gifts
    spawn("火焰", "烈焰", 2, "一次性", 10),
    spawn("毒雾", "毒雾", 2, "一次性", 11),
    spawn("天劫", "天劫", 2, "一次性", 12),
    spawn("阴雷子", "阴雷子", 2, "一次性", 13),
    spawn("鬼火", "鬼火", 2, "一次性", 14),
    spawn("炸弹", "天雷", 2, "一次性", 15, true),
    spawn("劫云", "劫云", 2, "一次性", 17),
    spawn("罡风", "罡风", 2, "一次性", 29),
    spawn("宝箱", "机缘宝箱", 2, "怪物", 16, true, "宝箱"),
    spawn("筑基丹", "筑基丹", 2, "怪物", 19),
    spawn("聚气丹", "聚气丹", 2, "怪物", 20, false, "聚气丹", 解锁条件::元婴),
    spawn("破阶丹", "破阶丹", 2, "怪物", 21, false, "破阶丹"),
    spawn("陨铁", "天外陨铁", 2, "怪物", 22, false, "陨铁"),
    spawn("生生造化", "生生造化功", 2, "一次性", 23, false, "生生造化"),
    spawn("万象金身", "万象金身", 2, "一次性", 24),
    spawn("流光遁术", "流光遁术", 2, "一次性", 25, false, "流光遁术"),
    spawn("洗髓经", "洗髓经", 2, "一次性", 26, false, "洗髓经"),
    spawn("玄铁矿", "玄铁矿石", 2, "一次性", 28),  // each ore button places the ore it names
    spawn("庚金矿", "庚金矿石", 2, "一次性", 27),
    spawn("天降灵宝", "天降灵宝", 2, "一次性", 38, true, "天降灵宝"),
    // ---- tab 3: tools
    tool("查看单位", "观命", 功能工具::单位信息, true, "查看单位"),
    tool("星标", "星标", 功能工具::星标, true, "星标"),
    tool("生命", "生命赐予", 功能工具::恢复生命, false, "生命"),
    tool("更改姓名", "更名改姓", 功能工具::更改姓名, false),
    tool("增寿", "延寿", 功能工具::增加寿命, false),
    other("势力旗帜", "宗门势力", 3, 旗帜, true),
    // ---- the side column
    other("天骄榜", "天骄榜", -1, 面板, true),
    other("设置", "设置", -1, 面板, true),
    other("关于游戏", "关于游戏", -1, 面板, false),
    other("全部教程", "教程", -1, 面板, false),
    other("相机", "重置视角", -1, 面板, false),
    other("存档", "存档", -1, 主场景, true),
    other("读档", "读档", -1, 主场景, true),
    other("自动存档", "", -1, 主场景, false),
    other("全屏按钮", "切换全屏窗口", -1, 主场景, false),
    other("退出游戏", "退出游戏", -1, 主场景, false),
};

constexpr std::string_view kWordless[] = {
    "UI区域", "背包区域", "选项卡", "时间显示", "设置屏蔽", "关闭设置", "关闭按钮", "天骄面板屏蔽框",
    "天骄面板关闭按钮", "自动存档", "关于面板屏蔽框", "关于框", "关于关闭按钮", "教程面板屏蔽框", "教程关闭按钮",
    "点击框", "背景", "屏蔽框",
};

}  // namespace

std::span<const 工具栏控件> 工具栏控件表() { return kControls; }

const 工具栏控件* 查找工具栏控件(std::string_view name) {
  for (const auto& c : kControls)
    if (c.名称 == name) return &c;
  return nullptr;
}

const 按钮教程* 查找按钮教程(std::string_view key) {
  for (const auto& t : k按钮教程)
    if (t.键 == key) return &t;
  return nullptr;
}

std::span<const std::string_view> 无提示词控件() { return kWordless; }

}  // namespace game
