object MainWnd: TMainWnd
  Left = 262
  Top = 184
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsDialog
  Caption = 'Flitzquast Startdialog'
  ClientHeight = 255
  ClientWidth = 367
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon.Data = {file '../resources/MainIcon.ico'}
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object GroupBox1: TGroupBox
    Left = 16
    Top = 16
    Width = 337
    Height = 177
    Caption = ''
    TabOrder = 0
    object Label2: TLabel
      Left = 33
      Top = 26
      Width = 100
      Height = 13
      Caption = 'Anzahl der Schuesse'
      FocusControl = Edit1
    end
    object Label1: TLabel
      Left = 33
      Top = 98
      Width = 78
      Height = 13
      Caption = 'Geschwindigkeit'
      FocusControl = TrackBar1
    end
    object Edit1: TEdit
      Left = 33
      Top = 50
      Width = 97
      Height = 21
      TabOrder = 2
      Text = '10'
    end
    object UpDown1: TUpDown
      Left = 130
      Top = 50
      Width = 15
      Height = 21
      Associate = Edit1
      Min = 5
      Max = 35
      Position = 10
      TabOrder = 3
      Wrap = False
    end
    object TrackBar1: TTrackBar
      Left = 25
      Top = 122
      Width = 150
      Height = 45
      Orientation = trHorizontal
      Frequency = 1
      Position = 5
      SelEnd = 0
      SelStart = 0
      TabOrder = 1
      TickMarks = tmBoth
      TickStyle = tsAuto
    end
    object Panel1: TPanel
      Left = 217
      Top = 34
      Width = 97
      Height = 105
      BevelInner = bvLowered
      Caption = 'Panel1'
      TabOrder = 0
      object Image1: TImage
        Left = 8
        Top = 8
        Width = 81
        Height = 89
        Picture.Data = {file '../resources/HamsterPortrait.bmp'}
        Stretch = True
      end
    end
  end
  object BitBtn1: TBitBtn
    Left = 24
    Top = 216
    Width = 85
    Height = 25
    Caption = 'Beenden'
    TabOrder = 1
    OnClick = BitBtn1Click
    Glyph.Data = {file '../resources/GlyphBeenden.bmp'}
    NumGlyphs = 2
  end
  object BitBtn2: TBitBtn
    Left = 140
    Top = 216
    Width = 85
    Height = 25
    Caption = 'Start'
    TabOrder = 2
    OnClick = BitBtn2Click
    Glyph.Data = {file '../resources/GlyphStart.bmp'}
    NumGlyphs = 2
  end
  object BitBtn3: TBitBtn
    Left = 256
    Top = 216
    Width = 85
    Height = 25
    Caption = 'Info'
    TabOrder = 3
    OnClick = BitBtn3Click
    Glyph.Data = {file '../resources/GlyphInfo.bmp'}
    NumGlyphs = 2
  end
end
