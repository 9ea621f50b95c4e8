// The toolbar's controls as data: which tab each sits on, what it selects, when it acts, its hover
// word and its first-press tutorial. The UI layer builds its buttons from these tables and runs
// every control through the same few handlers.
#pragma once
#include <array>
#include <span>
#include <string_view>

namespace game {

// What a control does when it acts.
enum class 控件作用 : unsigned char {
  生成,      // selects a spawn entry (kind + key)
  功能,      // a click tool of Lan
  旗帜,      // shows or hides the faction flags
  面板,      // opens or closes a panel, or another button of the UI layer itself
  主场景,    // a button whose work the main scene does (terrain brush, save, load, window, quit)
};

// The click tools of Lan that controls switch.
enum class 功能工具 : unsigned char { 无, 单位信息, 星标, 恢复生命, 更改姓名, 增加寿命, 兽巢 };

// Which achievement a control waits for.
enum class 解锁条件 : unsigned char { 无, 金丹, 元婴 };

struct 工具栏控件 {
  std::string_view 名称;      // the node's name
  std::string_view 提示词;    // hover word ("" for none)
  int 页 = -1;               // tab 0 creatures, 1 terrain, 2 hazards and gifts, 3 tools; -1 the side column
  控件作用 作用 = 控件作用::面板;
  bool 按下即触发 = false;    // acts when pressed down; otherwise when released over it
  std::string_view 类型;      // spawn kind "单位", "怪物", "一次性"
  int 数字 = -1;              // spawn key
  功能工具 工具 = 功能工具::无;
  解锁条件 锁 = 解锁条件::无;
  std::string_view 教程键;    // button tutorial key ("" for none)
};

// The four tabs: title and tutorial text by index.
inline constexpr std::array<std::string_view, 4> k选项卡标题 = {"生灵", "地形", "天降", "工具"};
inline constexpr std::array<std::string_view, 4> k选项卡教程 = {
    "创造小人，他们将自发吐纳灵气，筑基建业",
    "长按大地，拖拽出绵延山脉，点化江河湖海",
    "点击乌云图标，在小人头顶降下「雷劫」",
    "点击观其气运，点化门人",
};

inline constexpr std::string_view k欢迎第一句 = "欢迎来到「青萍岚汐」。";
inline constexpr std::string_view k欢迎第二句 = "您即是天道，此方世界由您执掌。";
inline constexpr std::string_view k金丹锁提示 = "达到金丹成就时解锁";
inline constexpr std::string_view k元婴锁提示 = "达到元婴成就时解锁";
inline constexpr std::string_view k最强修士提示 = "来自%s的%s是此界最强修士！";
// The same report for a cultivator whose row names no sect: no "来自…的" around an empty name.
inline constexpr std::string_view k无门派最强修士提示 = "%s是此界最强修士！";

// The button tutorials: key (the control's name), the index that tells them apart, the text. In the
// order the tutorial record lists them.
struct 按钮教程 {
  std::string_view 键;
  int 索引;
  std::string_view 文本;
};
inline constexpr std::array<按钮教程, 19> k按钮教程 = {{
    {"红方", 4, "剑修近战攻击力高"},
    {"邪修", 5, "邪修可吸取敌人功力"},
    {"蓝方", 6, "术修可进行远程攻击"},
    {"范围法修", 7, "法修可攻击多个敌人"},
    {"劫修近", 8, "劫修可获取敌人钱财"},
    {"紫色飞行怪物", 10, "这是练气级怪物"},
    {"红色钳子", 11, "这是筑基级怪物"},
    {"蓝色海底", 12, "这是金丹级怪物"},
    {"宝箱", 14, "赐予修士灵石"},
    {"破阶丹", 17, "增加修士突破成功率"},
    {"生生造化", 18, "增加修士血量"},
    {"流光遁术", 20, "增加修士遁术"},
    {"洗髓经", 21, "提升修士资质"},
    {"星标", 22, "可特别关注修士"},
    {"生命", 23, "增加修士生命值"},
    {"陨铁", 25, "增加修士攻击力"},
    {"聚气丹", 16, "提升修士修为"},
    {"查看单位", 26, "查看修士灵根及成长经历"},
    {"天降灵宝", 24, "可赐予修士法宝"},
}};
const 按钮教程* 查找按钮教程(std::string_view 键);

// Every control of the toolbar, tab by tab, then the side column.
std::span<const 工具栏控件> 工具栏控件表();
const 工具栏控件* 查找工具栏控件(std::string_view 名称);

// Controls that keep the pointer flags but show no word.
std::span<const std::string_view> 无提示词控件();

}  // namespace game
